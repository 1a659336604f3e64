# Warnings for our own targets; third-party headers come in as system headers.
function(outrig_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough)
  # GCC 12 at -O3 warns of an overlapping memcpy inside libstdc++'s own
  # std::string concatenation (char_traits.h), wherever a string is built
  # with operator+: a false positive of that release, gone in GCC 13.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(OUTRIG_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A core library made of every source below its folder.
function(outrig_core_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    outrig_warnings(${name})
  else()
    # Headers only so far.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# One test program per folder of tests/: every *_test.cpp in it.
function(outrig_test_folder name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LABELS;ENVIRONMENT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} outrig_testsupport GTest::gtest GTest::gmock)
  outrig_warnings(${name})
  # GoogleTest's assertions are an if/else inside: `if (c) EXPECT_EQ(...);`
  # is what it looks like, not an ambiguous else.
  target_compile_options(${name} PRIVATE -Wno-dangling-else)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  # gtest_discover_tests passes each property as one word, so a list
  # (several variables) would keep only its first item: the properties are
  # set instead by a file that CTest reads after the discovered tests.
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  file(GENERATE OUTPUT ${file} CONTENT "foreach(test IN LISTS ${name}_TESTS)
  set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${ARG_LABELS}\"
    ENVIRONMENT \"${ARG_ENVIRONMENT}\"
    ENVIRONMENT_MODIFICATION \"${OUTRIG_TEST_ENVIRONMENT_MODIFICATION}\")
endforeach()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# The environment every test gets (tests/CMakeLists.txt), for a test added
# with add_test in the current folder.
function(outrig_test_environment test)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION ${OUTRIG_TEST_ENVIRONMENT_MODIFICATION})
endfunction()

# One test program of the dialogs: outrig_test_folder with the shared Qt
# setup (tests/support/qt/: its main, the dialog fixtures), Qt's offscreen
# platform unless REAL_DISPLAY, and the suppressions of Qt's own leaks.
function(outrig_qt_test_folder name)
  cmake_parse_arguments(ARG "REAL_DISPLAY" "" "DEPENDS;LABELS;ENVIRONMENT" ${ARGN})
  if(NOT TARGET outrig_testsupport_qt)
    return()
  endif()
  set(env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp" ${ARG_ENVIRONMENT})
  if(NOT ARG_REAL_DISPLAY)
    list(PREPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  outrig_test_folder(${name} DEPENDS ${ARG_DEPENDS} outrig_ui_objects outrig_testsupport_qt LABELS ${ARG_LABELS}
    ENVIRONMENT "${env}")
endfunction()
