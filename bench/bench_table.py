"""Prints the one table of `make bench` from the native Google Benchmark JSON and the
render-command lines of the 32-bit modules: the linux32 module built for scalar, SSE2 and the
best set, and the Windows .ovx run under wine: megapixels per second and time / memcpy time,
each ratio against the memcpy of the same frame size measured by the same program in the
same run; then, per row, the 32-bit Render on the best set and the .ovx over the native
renderer on the best set. Each figure is the fastest frame of its program; where a column's
argument lists several files (comma-separated: rounds of the same program at different
times of the run), the fastest frame of all of them.

    bench_table.py NATIVE.json[,...] SCALAR.tsv SSE2.tsv BEST.tsv[,...] OVX.tsv[,...] \
        [STAGES.tsv[,...] OVX_STAGES.tsv[,...]]

Then the worst case over the smooth scene in each column that compares them, and, from the
lines of row_stage_bench (the linux32 one and the .ovx's), each stage of a Render alone on
rows in the caches beside the whole Render at 3840x2160 on the best set.

The rows are the cases that the benchmarks report (memcpy/SIZE/VUya,
render/SIZE/FORMAT/MODE/SET for the native renderer and render/SIZE/FORMAT/MODE/module for the
modules), in the order the native benchmark registers them; an empty or missing file is a
column of dashes."""

import json
import os
import sys


def existing_files(paths):
    """The files of a comma-separated list that exist: a program that did not run (the .ovx
    without wine) leaves a column of dashes."""
    return [path for path in paths.split(",") if os.path.exists(path)]


def tab_lines(paths):
    """The tab-separated fields of every line of the files listed."""
    for path in existing_files(paths):
        with open(path) as f:
            for line in f:
                yield line.rstrip("\r\n").split("\t")


def native_times(paths):
    """{name: milliseconds of the fastest frame} and {name: pixels}, and the names in their
    order, from Google Benchmark's JSON files (the counter fastest_ms of each repetition)."""
    times, pixels, order = {}, {}, []
    for path in existing_files(paths):
        with open(path) as f:
            data = json.load(f)
        for b in data["benchmarks"]:
            if b.get("run_type", "iteration") != "iteration" or b.get("error_occurred"):
                continue
            name = b["name"].replace("/real_time", "")
            ms = b["fastest_ms"]
            if name not in times:
                order.append(name)
            times[name] = min(ms, times.get(name, ms))
            pixels[name] = b["pixels"]
    return times, pixels, order


def module_times(paths):
    """{name: milliseconds of the fastest frame} and {name: pixels} from the lines of the
    32-bit programs."""
    times, pixels = {}, {}
    for fields in tab_lines(paths):
        if len(fields) == 3:
            name, ms, count = fields
            times[name] = min(float(ms), times.get(name, float(ms)))
            pixels[name] = float(count)
    return times, pixels


def stage_times(paths):
    """{stage: nanoseconds per pixel, the fastest} from the lines of row_stage_bench."""
    times = {}
    for fields in tab_lines(paths):
        if len(fields) == 2:
            times[fields[0]] = min(float(fields[1]), times.get(fields[0], float(fields[1])))
    return times


def print_worst_over_smooth(size, formats, columns):
    """The worst case's time over the smooth scene's, per format, in each (title, times,
    name of a case) column."""
    print(f"worst-case correction / correction at {size}:")
    for fmt in formats:
        row = f"  {fmt:<7}"
        for title, times, name in columns:
            smooth, worst = name(fmt, "correction"), name(fmt, "worst-case correction")
            value = f"{times[worst] / times[smooth]:.2f}x" if smooth in times and worst in times else "-"
            row += f"  {title} {value:>6}"
        print(row)


def print_stages(size, formats, render_columns, stage_columns):
    """Each stage alone in ns per pixel, their sum, and the whole Render's ns per pixel, for
    the smooth scene and the worst case; VUya has no conversions."""
    pixels = {"1920x1080": 1920 * 1080, "3840x2160": 3840 * 2160}[size]
    print("the stages of a Render alone (row_stage_bench: four rows of 3840 pixels in the caches),")
    print(f"ns per pixel, beside the whole Render at {size}; the difference is the frames' memory traffic:")
    print(f"  {'module':<8}{'format':<7}{'scene':<7}{'in':>7}{'kernel':>8}{'out':>7}{'sum':>7}{'Render':>8}")
    for (title, render), (_, stages) in zip(render_columns, stage_columns):
        if not stages:
            continue
        for fmt in formats:
            for scene, mode in (("smooth", "correction"), ("worst", "worst-case correction")):
                convert = fmt != "VUya"
                parts = [stages.get(f"in/{fmt}") if convert else None, stages.get(f"kernel/{mode}"),
                         stages.get(f"out/{fmt}") if convert else None]
                known = [p for p in parts if p is not None]
                total = sum(known) if parts[1] is not None else None
                name = f"render/{size}/{fmt}/{mode}/module"
                whole = render[name] * 1e6 / pixels if name in render else None
                figures = "".join(f"{p:>{w}.2f}" if p is not None else f"{'-':>{w}}"
                                  for p, w in zip(parts + [total, whole], (7, 8, 7, 7, 8)))
                print(f"  {title:<8}{fmt:<7}{scene:<7}{figures}")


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
    big = sizes[-1] if sizes else "3840x2160"
    formats = [fmt for fmt, mode in rows.get(big, []) if mode == "correction"]
    print_worst_over_smooth(big, formats, [
        (f"native {best_set}", native, lambda f, m: f"render/{big}/{f}/{m}/{best_set}"),
        ("Render best", best, lambda f, m: f"render/{big}/{f}/{m}/module"),
        ("Render .ovx", ovx, lambda f, m: f"render/{big}/{f}/{m}/module"),
    ])
    if len(sys.argv) > 6:
        stage_columns = [("linux32", stage_times(sys.argv[6])),
                         (".ovx", stage_times(sys.argv[7]) if len(sys.argv) > 7 else {})]
        print_stages(big, formats, [("linux32", best), (".ovx", ovx)], stage_columns)
    print("targets at 3840x2160 on the best set: VUya in place <= 1.25x memcpy and within 1.15x of native;")
    print("worst case <= 1.6x the smooth scene and VUya <= 2x memcpy; the same for the .ovx;")
    print("bgra >= 8x and BGra >= 10x ffmpeg colorbalance (bench/compare-ffmpeg.sh)")


if __name__ == "__main__":
    main()
