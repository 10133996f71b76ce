"""Prints the one table of `make bench` from the native Google Benchmark JSON and the
linux32 render-command lines of the modules built for scalar, SSE2 and the best set:
megapixels per second and time / memcpy time, each ratio against the memcpy of the same
frame size measured by the same program in the same run.

    bench_table.py NATIVE.json SCALAR.tsv SSE2.tsv BEST.tsv"""

import json
import sys


def native_times(path):
    """{name: milliseconds per frame} and {name: pixels} from Google Benchmark's JSON."""
    with open(path) as f:
        data = json.load(f)
    times, pixels = {}, {}
    for b in data["benchmarks"]:
        if b.get("run_type", "iteration") != "iteration" or b.get("error_occurred"):
            continue
        name = b["name"].replace("/real_time", "")
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        times[name] = b["real_time"] * scale
        pixels[name] = b["pixels"]
    return times, pixels


def linux32_times(path):
    times, pixels = {}, {}
    with open(path) as f:
        for line in f:
            name, ms, count = line.rstrip("\n").split("\t")
            times[name] = float(ms)
            pixels[name] = float(count)
    return times, pixels


def cell(times, pixels, name, memcpy_name):
    if name not in times:
        return "-"
    ms = times[name]
    megapixels = pixels[name] / ms / 1e3
    if memcpy_name in times:
        return f"{megapixels:7.0f} {ms / times[memcpy_name]:5.2f}x"
    return f"{megapixels:7.0f}"


def main():
    native, native_pixels = native_times(sys.argv[1])
    # The best set is AVX2 on a CPU that has it, and the column says so either way.
    linux32 = [linux32_times(path) for path in sys.argv[2:5]]
    sets = ["scalar", "sse2", "avx2"]
    sizes = ["1920x1080", "3840x2160"]
    formats = ["VUya", "bgra", "BGra"]
    modes = ["correction", "tonal preview", "impact preview"]

    columns = [f"native {s}" for s in sets] + ["Render scalar", "Render sse2", "Render best"]
    width = 15
    head = f"{'frame':<10} {'format':<7} {'mode':<15}" + "".join(f"{c:>{width}}" for c in columns)
    print("megapixels per second and time relative to memcpy of the same VUya frame (in the same run)")
    print("VUya is processed in place; bgra and BGra into a second frame. Render: the 32-bit module's")
    print("whole Render command through the test host, built with scalar or SSE2 as its widest set,")
    print("and as it ships, on the best set of this CPU.")
    print(head)
    print("-" * len(head))
    for size in sizes:
        memcpy = f"memcpy/{size}/VUya"
        row = f"{size:<10} {'VUya':<7} {'memcpy':<15}"
        for _ in sets:
            row += f"{cell(native, native_pixels, memcpy, memcpy):>{width}}"
        for times, pixels in linux32:
            row += f"{cell(times, pixels, memcpy, memcpy):>{width}}"
        print(row)
        for fmt in formats:
            for mode in modes:
                row = f"{size:<10} {fmt:<7} {mode:<15}"
                for s in sets:
                    row += f"{cell(native, native_pixels, f'render/{size}/{fmt}/{mode}/{s}', memcpy):>{width}}"
                for times, pixels in linux32:
                    row += f"{cell(times, pixels, f'render/{size}/{fmt}/{mode}/module', memcpy):>{width}}"
                print(row)
    print("targets at 3840x2160 on the best set: VUya in place <= 1.5x memcpy (SSE2 only: <= 3x);")
    print("bgra >= 8x and BGra >= 15x ffmpeg colorbalance (bench/compare-ffmpeg.sh)")


if __name__ == "__main__":
    main()
