# The hardening Debian builds its programs with: position-independent executables, stack
# protection, fortified library calls, and a read-only relocation table bound at start-up.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
add_compile_options(-fstack-protector-strong)
# Fortification works only in optimised code (glibc warns without it), and would hide from the
# sanitizers the very overflows they look for.
if(NOT KALVESTRO_SANITIZE AND NOT KALVESTRO_FUZZ)
  add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
if(WIN32)
  # mingw-w64's linker has no -z options, and its stack protector is a library linked in for the
  # flag.
  add_link_options(-fstack-protector-strong)
else()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
