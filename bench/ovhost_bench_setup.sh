# Sourced by the ovhost benchmarks after they set their own defaults: resolves and checks
# $ovhost (OVHOST, else build/linux32/ovhost), checks the tools named in "$@", makes a scratch
# folder $work removed on exit, and defines make_clip PIX_FMT, which writes $frames frames of
# ffmpeg's testsrc2 at $size into $work/clip.y4m.
ovhost="$(realpath "${OVHOST:-build/linux32/ovhost}")"
if [[ ! -x "$ovhost" ]]; then
  echo "no $ovhost: build it first (cmake --preset linux32 && cmake --build --preset linux32 --target ovhost)" >&2
  exit 1
fi
for tool in ffmpeg "$@"; do
  command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

make_clip() {
  ffmpeg -v error -y -f lavfi -i "testsrc2=size=$size:rate=25" -frames:v "$frames" -pix_fmt "$1" -strict -1 \
    -f yuv4mpegpipe "$work/clip.y4m"
}
