#!/bin/sh
# The compiler launcher of the test code (tests/test_support.cmake): hands a compile that CMake
# set up for the project's compiler to clang instead, through ccache where the build uses it.
#   test-compile.sh CLANG CCACHE|- COMPILER ARGUMENTS...
# The project's compiler (COMPILER) is dropped, and so are the options only it knows. The
# precompiled header instantiates the templates its own headers use, once, as CMake asks of clang
# where it knows the compiler (some 5 % of each test program's compile).
clang=$1
cache=$2
shift 3
header=
for argument in "$@"; do
  shift
  case $argument in
    -Wno-subobject-linkage) ;;
    c++-header) header=1; set -- "$@" "$argument" ;;
    *) set -- "$@" "$argument" ;;
  esac
done
[ -z "$header" ] || set -- -fpch-instantiate-templates "$@"
if [ "$cache" = - ]; then
  exec "$clang" "$@"
fi
exec "$cache" "$clang" "$@"
