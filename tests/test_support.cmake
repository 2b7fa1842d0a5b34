# The test programs' support library: the Qt-aware main, fixtures, stand-ins of the peers. It is
# made from the top folder, before the window library, because its precompiled header (the Qt,
# window and GoogleTest headers, compiled as the test programs are) is what every test program
# waits for: defined early, Ninja starts it early, beside the libraries, instead of alone after
# them.
find_package(Qt6 REQUIRED COMPONENTS Test)
find_package(GTest REQUIRED)

# Test code is glue around the libraries' optimised code: compiled without optimisation it builds
# in half the time and runs as fast, since the time goes to the code under test and to waits.
set(KV_TEST_OPTIMIZE -O0 CACHE STRING "Optimisation of the test programs' own code")
# Unoptimised, most of a test batch's compile is spent emitting its many small functions (the
# tests' bodies, lambdas, the Qt and GoogleTest templates they use), which clang does in under
# half gcc's time. Where the project builds with gcc, the test support library and the test
# programs (which share one precompiled header), the fake server's library and the program driver
# are handed to clang by a launcher; the libraries and the program stay with the project's
# compiler.
find_program(KV_CLANG_PROGRAM NAMES clang++)
if(KV_CLANG_PROGRAM AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(_kv_test_clang ON)
else()
  set(_kv_test_clang OFF)
endif()
option(KV_TEST_CLANG "Compile the test programs with clang" ${_kv_test_clang})
function(kv_test_compiler target)
  if(KV_TEST_CLANG AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(_cache -)
    if(CCACHE_PROGRAM)
      set(_cache ${CCACHE_PROGRAM})
    endif()
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_SOURCE_DIR}/scripts/test-compile.sh;${KV_CLANG_PROGRAM};${_cache}")
  endif()
endfunction()
# Each area's endpoint file registers itself from a static initialiser, so the fake server's
# library is linked whole.
set(KV_FAKE_WHOLE "$<LINK_LIBRARY:WHOLE_ARCHIVE,kvfake>")

file(GLOB KV_SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/support/*.cpp ${CMAKE_CURRENT_LIST_DIR}/support/*.h)
add_library(kvtestsupport STATIC ${KV_SUPPORT_SOURCES})
target_include_directories(kvtestsupport PUBLIC ${CMAKE_CURRENT_LIST_DIR})
# Tests read QR codes back with Debian's zbar.
pkg_check_modules(ZBAR REQUIRED IMPORTED_TARGET zbar)
target_link_libraries(kvtestsupport PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,kvwidgets>" ${KV_FAKE_WHOLE} GTest::gtest
                      "$<LINK_ONLY:Qt6::Test>" PRIVATE PkgConfig::ZBAR)
# Qt's test library defines the source and build folders of each target that uses it (for
# QFINDTESTDATA, which no test uses). Those would differ between this library and the test
# programs, and a precompiled header is only used where the definitions are the same: so its
# headers and its one plain definition are taken without them.
target_include_directories(kvtestsupport SYSTEM PUBLIC $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(kvtestsupport PUBLIC QT_TESTLIB_LIB)
# test_main must be linked whole: it holds main().
set_target_properties(kvtestsupport PROPERTIES LINKER_LANGUAGE CXX)
# Tests start the helper programs (fake server, link partner, the program driver) and the
# program itself from the build folder, and the scripts from the source folder.
target_compile_definitions(kvtestsupport PUBLIC KV_TEST_TOOLS_DIR="${CMAKE_BINARY_DIR}/tests"
                           KV_PROGRAM_PATH="${CMAKE_BINARY_DIR}/kvorder" KV_BUILD_DIR="${CMAKE_BINARY_DIR}"
                           KV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_compile_options(kvtestsupport PRIVATE ${KV_TEST_OPTIMIZE})
# The reply generator is test code like the rest: in its batch, unoptimised. Compiled on its own at
# -O2 it cost some 9 s of processor time and saved 1.6 s of the test's thousand replies; a long run
# by hand (KV_REPLY_ROUNDS=30000) takes about twice as long.
set(KV_PCH_TESTS ${KV_PCH_CORE} ${KV_PCH_WIDGETS} <QTemporaryDir> <QProcess> <QTest> <gtest/gtest.h>)
kv_pch(kvtestsupport ${KV_PCH_TESTS})
kv_test_compiler(kvtestsupport)
