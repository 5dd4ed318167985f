# An it_IT.UTF-8 locale of the build's own, for the tests that run as an Italian desktop. It is built
# from Debian's locales data into the build folder, so the machine's settings stay as they are; the
# tests find it through LOCPATH, which also keeps the C library from looking anywhere else.
set(KALVESTRO_LOCPATH ${PROJECT_BINARY_DIR}/locale)
set(KALVESTRO_ITALIAN_LOCALE it_IT.UTF-8)
set(italian_locale_source /usr/share/i18n/locales/it_IT)
find_program(KALVESTRO_LOCALEDEF localedef)
if(KALVESTRO_LOCALEDEF AND EXISTS ${italian_locale_source})
  set(italian_locale_numeric ${KALVESTRO_LOCPATH}/${KALVESTRO_ITALIAN_LOCALE}/LC_NUMERIC)
  add_custom_command(OUTPUT ${italian_locale_numeric}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KALVESTRO_LOCPATH}
    COMMAND ${KALVESTRO_LOCALEDEF} --no-archive -i it_IT -f UTF-8
            ${KALVESTRO_LOCPATH}/${KALVESTRO_ITALIAN_LOCALE}
    DEPENDS ${italian_locale_source}
    COMMENT "Building the ${KALVESTRO_ITALIAN_LOCALE} locale for the tests")
  add_custom_target(italian_locale ALL DEPENDS ${italian_locale_numeric})
else()
  message(WARNING "No localedef or no ${italian_locale_source} (Debian's locales package): the "
                  "Italian locale tests will fail. scripts/install-deps installs it.")
endif()
