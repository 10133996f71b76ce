"""Prints the one table of `make bench` from the native Google Benchmark JSON and the
render-command lines of the 32-bit modules: the linux32 module built for scalar, SSE2 and the
best set, and the Windows .ovx run under wine: megapixels per second and time / memcpy time,
each ratio against the memcpy of the same frame size measured by the same program in the
same run; then, per row, the 32-bit Render on the best set and the .ovx over the native
renderer on the best set. Each figure is the fastest run of its program.

    bench_table.py NATIVE.json SCALAR.tsv SSE2.tsv BEST.tsv OVX.tsv

The rows are the cases that the benchmarks report (memcpy/SIZE/VUya,
render/SIZE/FORMAT/MODE/SET for the native renderer and render/SIZE/FORMAT/MODE/module for the
modules), in the order the native benchmark registers them; an empty or missing file is a
column of dashes."""

import json
import os
import sys


def native_times(path):
    """{name: milliseconds per frame, the fastest repetition} and {name: pixels}, and the
    names in their order, from Google Benchmark's JSON."""
    with open(path) as f:
        data = json.load(f)
    times, pixels, order = {}, {}, []
    for b in data["benchmarks"]:
        if b.get("run_type", "iteration") != "iteration" or b.get("error_occurred"):
            continue
        name = b["name"].replace("/real_time", "")
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        ms = b["real_time"] * scale
        if name not in times:
            order.append(name)
        times[name] = min(ms, times.get(name, ms))
        pixels[name] = b["pixels"]
    return times, pixels, order


def module_times(path):
    times, pixels = {}, {}
    if not os.path.exists(path):
        return times, pixels
    with open(path) as f:
        for line in f:
            fields = line.rstrip("\r\n").split("\t")
            if len(fields) != 3:
                continue
            name, ms, count = fields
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


def ratio(times_a, name_a, times_b, name_b):
    if name_a not in times_a or name_b not in times_b:
        return "-"
    return f"{times_a[name_a] / times_b[name_b]:.2f}x"


def main():
    native, native_pixels, order = native_times(sys.argv[1])
    modules = [module_times(path) for path in sys.argv[2:6]]
    best, ovx = modules[2][0], modules[3][0]
    sets = []
    for name in order:
        if name.startswith("render/"):
            s = name.rsplit("/", 1)[1]
            if s not in sets:
                sets.append(s)
    # The set listed last is the widest that this CPU runs, which the shipped module chooses.
    best_set = sets[-1] if sets else ""
    sizes, rows = [], {}
    for name in order:
        parts = name.split("/")
        if parts[1] not in rows:
            sizes.append(parts[1])
            rows[parts[1]] = []
        if parts[0] == "render" and (parts[2], parts[3]) not in rows[parts[1]]:
            rows[parts[1]].append((parts[2], parts[3]))

    columns = [f"native {s}" for s in sets] + ["Render scalar", "Render sse2", "Render best", "Render .ovx"]
    width = 15
    mode_width = max([len(m) for size in sizes for _, m in rows[size]] + [len("memcpy")])
    head = (f"{'frame':<10} {'format':<7} {'mode':<{mode_width}}" + "".join(f"{c:>{width}}" for c in columns)
            + f"{'best/native':>13}{'.ovx/native':>13}")
    print("megapixels per second and time relative to memcpy of the same VUya frame (in the same run)")
    print("VUya is processed in place; bgra and BGra into a second frame. Render: the 32-bit module's")
    print("whole Render command through the test host, built with scalar or SSE2 as its widest set,")
    print("and as it ships, on the best set of this CPU; Render .ovx: the Windows module under wine.")
    print(f"best/native, .ovx/native: the time of that Render over the native renderer's on {best_set}.")
    print("worst-case correction: luma random in every pixel over the whole tonal range, chroma in +-0.3.")
    print(head)
    print("-" * len(head))
    for size in sizes:
        memcpy = f"memcpy/{size}/VUya"
        row = f"{size:<10} {'VUya':<7} {'memcpy':<{mode_width}}"
        for _ in sets:
            row += f"{cell(native, native_pixels, memcpy, memcpy):>{width}}"
        for times, pixels in modules:
            row += f"{cell(times, pixels, memcpy, memcpy):>{width}}"
        print(row)
        for fmt, mode in rows[size]:
            row = f"{size:<10} {fmt:<7} {mode:<{mode_width}}"
            native_name = f"render/{size}/{fmt}/{mode}"
            module_name = f"render/{size}/{fmt}/{mode}/module"
            for s in sets:
                row += f"{cell(native, native_pixels, f'{native_name}/{s}', memcpy):>{width}}"
            for times, pixels in modules:
                row += f"{cell(times, pixels, module_name, memcpy):>{width}}"
            row += f"{ratio(best, module_name, native, f'{native_name}/{best_set}'):>13}"
            row += f"{ratio(ovx, module_name, native, f'{native_name}/{best_set}'):>13}"
            print(row)
    print("targets at 3840x2160 on the best set: VUya in place <= 1.25x memcpy and within 1.15x of native;")
    print("worst case <= 1.6x the smooth scene and VUya <= 2x memcpy; the same for the .ovx;")
    print("bgra >= 8x and BGra >= 10x ffmpeg colorbalance (bench/compare-ffmpeg.sh)")


if __name__ == "__main__":
    main()
