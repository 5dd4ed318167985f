# The sanitizer build: AddressSanitizer with its leak checker, and UndefinedBehaviorSanitizer.
add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)

if(BUILD_TESTING)
  # Every test of this build, and every program a test starts, runs with the suppressions of the
  # libraries' own leaks. Debian builds its libraries without frame pointers, so the leak checker
  # unwinds each allocation fully: the fast unwinder stops in the library and loses the caller
  # the suppressions name. The file runs in ctest itself, before any test starts.
  set(lsan_suppressions ${PROJECT_SOURCE_DIR}/cmake/lsan_suppressions.txt)
  set(lsan_environment ${PROJECT_BINARY_DIR}/lsan_environment.cmake)
  # Options of the caller's own come last, and win.
  file(WRITE ${lsan_environment} "set(ENV{LSAN_OPTIONS} "
       "\"suppressions=${lsan_suppressions}:fast_unwind_on_malloc=0:\$ENV{LSAN_OPTIONS}\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${lsan_environment})

  # A leak of ours, of a plain block and of a Qt object, is still reported under the suppressions.
  find_package(Qt6 6.4 REQUIRED COMPONENTS Gui)
  add_executable(lsan_leak_probe ${PROJECT_SOURCE_DIR}/cmake/lsan_leak_probe.cpp)
  target_link_libraries(lsan_leak_probe PRIVATE Qt6::Gui)
  foreach(leak LeakABlock LeakAnImage)
    add_test(NAME lsan_reports_our_leak_${leak} COMMAND lsan_leak_probe)
    set_tests_properties(lsan_reports_our_leak_${leak} PROPERTIES
      PASS_REGULAR_EXPRESSION "Direct leak of [0-9]+ byte[^\n]*\n[^\n]*\n[^\n]* in [^\n]*${leak}"
      FAIL_REGULAR_EXPRESSION "no suppressions")
  endforeach()
endif()
