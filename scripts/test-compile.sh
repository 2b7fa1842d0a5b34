#!/bin/sh
# The compiler launcher of the test code (tests/test_support.cmake): hands a compile that CMake
# set up for the project's compiler to clang instead, through ccache where the build uses it.
#   test-compile.sh CLANG CCACHE|- COMPILER ARGUMENTS...
# The project's compiler (COMPILER) is dropped, and so are the options only it knows.
clang=$1
cache=$2
shift 3
for argument in "$@"; do
  shift
  case $argument in
    -Wno-subobject-linkage) ;;
    *) set -- "$@" "$argument" ;;
  esac
done
if [ "$cache" = - ]; then
  exec "$clang" "$@"
fi
exec "$cache" "$clang" "$@"
