#!/usr/bin/env bash
# The files built for wider instruction sets (AVX2, AVX-512) give the linker
# nothing of the project's but their own namespace and their kernels' table.
# An inline function of a shared header compiled there would be a weak
# symbol the linker may take for every caller, and the plain code would then
# run AVX instructions on a processor without them. (The standard library's
# templates, which a build without optimisation emits, are left out: they
# hold no vector code there; so are the compiler's reference to the exception
# personality, DW.ref.__gxx_personality_v0, and AddressSanitizer's marks of
# globals, __odr_asan.*.)
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.bash" "$@"

command -v nm >/dev/null || { echo "nm is not installed: skipped"; exit 0; }
mapfile -t objects < <(find "$BUILD/CMakeFiles" -name '*_avx2.cpp.o' -o -name '*_avx512.cpp.o')
[ "${#objects[@]}" -gt 0 ] || { echo "no vector object files in $BUILD: skipped"; exit 0; }
for object in "${objects[@]}"; do
  # Symbols the linker sees (not local), each with its namespace.
  strays=$(nm -C --defined-only "$object" | awk '$2 !~ /^[trbdn]$/' | cut -d' ' -f3- |
    grep -v -E '^(void |bool |int |unsigned |float |double )?(raster::lanes(8|16)::|simd::avx2_lanes::|simd::avx512_lanes::)' |
    grep -v -E '^simd::kAvx(2|512)Kernels$' | grep -v -E '(^| )std::|^DW\.ref\.|^__odr_asan\.' || true)
  [ -z "$strays" ] || fail "$(basename "$object") gives the linker $(head -3 <<<"$strays")"
done
echo "${#objects[@]} vector object files checked"
