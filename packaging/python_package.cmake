# python3-kalvestro, the Python module's package, from the same build: each package is a CPack
# component (the module's files name the component python; everything else is kalvestro's).
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_KALVESTRO_PACKAGE_NAME kalvestro)
set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-kalvestro)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)

# Each component's description whole, summary first: CPack would put a shared summary before every
# component's description, unless it is CPack's own default.
file(READ ${CMAKE_CURRENT_BINARY_DIR}/description.txt description)
set(CPACK_DEBIAN_KALVESTRO_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\n${description}")
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/python3-kalvestro/description.txt description)
set(CPACK_DEBIAN_PYTHON_DESCRIPTION
    "detection performance arithmetic of KALVESTRO for Python 3\n${description}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")

# The python3 the module is built for, and the numpy ABI, as Debian's numpy declares it for the
# extensions built against it.
math(EXPR next_minor "${KALVESTRO_PYTHON_VERSION_MINOR} + 1")
set(python_depends "python3 (>= ${KALVESTRO_PYTHON_VERSION}~), python3 (<< 3.${next_minor}), python3:any")
set(numpy_versions /usr/share/numpy3/versions)
if(NOT EXISTS ${numpy_versions})
  message(FATAL_ERROR "python3-kalvestro takes its numpy dependency from ${numpy_versions}, "
                      "which Debian's python3-numpy installs")
endif()
file(STRINGS ${numpy_versions} numpy_abi REGEX "^abi ")
file(STRINGS ${numpy_versions} numpy_api_min REGEX "^api-min-version ")
string(REPLACE "abi " "" numpy_abi "${numpy_abi}")
string(REPLACE "api-min-version " "" numpy_api_min "${numpy_api_min}")
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
    "${python_depends}, python3-numpy (>= ${numpy_api_min}), python3-numpy-abi${numpy_abi}")
# kalvestro.table gives its tables as pandas DataFrames; the ufuncs need numpy alone.
set(CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS python3-pandas)

# Byte-compiled on installation and cleaned on removal, as dh_python3 does for Debian's packages.
set(CPACK_DEBIAN_PYTHON_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_SOURCE_DIR}/python3-kalvestro/postinst
    ${CMAKE_CURRENT_SOURCE_DIR}/python3-kalvestro/prerm)

install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/python3-kalvestro COMPONENT python)
