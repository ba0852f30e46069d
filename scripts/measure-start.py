#!/usr/bin/env python3
"""Start-up times: medians of interleaved runs, each beside the start of an empty program.

Usage: scripts/measure-start.py [--runs N] [--cpu N] [--sim PATH] [--desktop PATH] [--web SITE_DIR]
                                [--before-sim PATH] [--before-desktop PATH] [--before-web SITE_DIR]

  simulator   wall time of `rootswing-sim --frames 1`, from spawn to exit
  desktop     under a virtual display (Xvfb, silent OpenAL): from spawn to the game's log
              line "first frame presented", the time that line gives (from main), and the
              median of each start-up step the line lists (window, renderer, ..., present)
  web         with --web: navigation to first frame in headless Chromium, at CPU slowdown
              1 and 4, and the medians of the page's start-up phases
              (tests/web/measure-start.mjs; needs its node_modules)
A program or folder that is not there is left out, with a line on standard error.
The empty program is /bin/true, started the same way. --cpu pins every run to one core.
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def pinned(cmd, cpu):
    return (["taskset", "-c", str(cpu)] if cpu is not None else []) + cmd


def wall(cmd, env=None):
    t0 = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, check=False)
    return (time.perf_counter() - t0) * 1000


FIRST_FRAME = re.compile(r"first frame presented (\d+) ms after start(?: \(([^)]*) ms\))?")


def steps_of(text):
    """{step: ms} from the line's "(window 70, renderer 9, ...)"; empty from an older build."""
    steps = {}
    for part in (text or "").split(","):
        name, _, ms = part.strip().rpartition(" ")
        if name and ms.isdigit():
            steps[name] = float(ms)
    return steps


def desktop_once(cmd, env):
    """(ms from spawn to the first-frame line, ms the line gives, {step: ms}), or None."""
    t0 = time.perf_counter()
    p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env, text=True)
    try:
        deadline = t0 + 20
        for line in p.stdout:
            m = FIRST_FRAME.search(line)
            if m:
                return (time.perf_counter() - t0) * 1000, float(m.group(1)), steps_of(m.group(2))
            if time.perf_counter() > deadline:
                break
        return None
    finally:
        p.kill()
        p.wait()


def median(xs):
    xs = [x for x in xs if x is not None]
    return round(statistics.median(xs), 1) if xs else None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--runs", type=int, default=11)
    ap.add_argument("--cpu", type=int)
    ap.add_argument("--sim", default=os.path.join(ROOT, "build/release/app/rootswing-sim"))
    ap.add_argument("--desktop", default=os.path.join(ROOT, "build/release/app/rootswing"))
    ap.add_argument("--before-sim")
    ap.add_argument("--before-desktop")
    ap.add_argument("--web", help="the web build's site folder")
    ap.add_argument("--before-web", help="another web build's site folder, measured in turn with --web's")
    a = ap.parse_args()

    results = {}
    sims = {"simulator": a.sim}
    if a.before_sim:
        sims["simulator before"] = a.before_sim
    for name, path in list(sims.items()):
        if not os.path.exists(path):
            print(f"measure-start: no {path}; {name} left out", file=sys.stderr)
            del sims[name]
    times = {name: [] for name in ["empty program"] + list(sims)}
    for _ in range(a.runs):
        times["empty program"].append(wall(pinned(["/bin/true"], a.cpu)))
        for name, path in sims.items():
            times[name].append(wall(pinned([path, "--frames", "1"], a.cpu)))
    results["simulator --frames 1, wall ms (median)"] = {k: median(v) for k, v in times.items()}

    desktops = {"desktop": a.desktop}
    if a.before_desktop:
        desktops["desktop before"] = a.before_desktop
    if shutil.which("Xvfb") and all(os.path.exists(p) for p in desktops.values()):
        display = ":%d" % (100 + os.getpid() % 800)
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1080x1920x24"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        data = tempfile.mkdtemp()
        try:
            time.sleep(1)
            env = dict(os.environ, DISPLAY=display, XDG_DATA_HOME=data, ALSOFT_DRIVERS="null")
            spawn = {name: [] for name in desktops}
            logged = {name: [] for name in desktops}
            steps = {name: {} for name in desktops}
            empty = []
            for _ in range(a.runs):
                empty.append(wall(pinned(["/bin/true"], a.cpu), env))
                for name, path in desktops.items():
                    r = desktop_once(pinned([path], a.cpu), env)
                    spawn[name].append(r and r[0])
                    logged[name].append(r and r[1])
                    for step, ms in (r[2] if r else {}).items():
                        steps[name].setdefault(step, []).append(ms)
            results["desktop first frame under Xvfb, ms (median)"] = dict(
                {"empty program": median(empty)},
                **{name + ", from spawn": median(v) for name, v in spawn.items()},
                **{name + ", from main (its log line)": median(v) for name, v in logged.items()},
                **{name + ", each step (its log line)": {k: median(v) for k, v in s.items()}
                   for name, s in steps.items() if s})
        finally:
            xvfb.kill()
            shutil.rmtree(data, ignore_errors=True)

    if a.web:
        servers = []

        def serve(folder):
            server = subprocess.Popen([sys.executable, os.path.join(ROOT, "scripts/serve-web.py"), folder,
                                       "--bind", "127.0.0.1", "--port", "0"], stdout=subprocess.PIPE, text=True)
            servers.append(server)
            return re.search(r"serving (http:\S+)", server.stdout.readline()).group(1) + "index.html"

        try:
            cmd = ["node", os.path.join(ROOT, "tests/web/measure-start.mjs"), serve(a.web), str(a.runs), "1", "4"]
            if a.before_web:
                cmd += ["--also", "before=" + serve(a.before_web)]
            out = subprocess.run(pinned(cmd, None), capture_output=True, text=True, check=True,
                                 env=dict(os.environ, NODE_PATH=os.path.join(ROOT, "tests/web/node_modules")))
            results["web first frame in headless Chromium, ms from navigation (median)"] = json.loads(out.stdout)
        finally:
            for server in servers:
                server.kill()

    print(json.dumps(results, indent=2))


if __name__ == "__main__":
    main()
