#!/usr/bin/env python3
"""Runs a program on a pseudo-terminal of its own, as a shell with job control
would: in the terminal's foreground process group, so that Ctrl+C and Ctrl+Z
typed into the terminal raise SIGINT and SIGTSTP. Steps drive it; at the end
two lines tell how it ended and whether the terminal is as it was before.

  pty_run.py [--log FILE] [--stdout-pipe BYTES] STEP... -- PROGRAM ARGS...

--log FILE          everything the program wrote to the terminal
--stdout-pipe N     standard output to a pipe instead, of which N bytes are
                    read before the pipe is closed (a reader such as head -c N)

Steps, in order:
  wait:TEXT         until TEXT appears on the terminal after the last text
                    waited for
  keys:TEXT         types TEXT (Python escapes: \\x1b Esc, \\x03 Ctrl+C)
  signal:NAME       sends SIGNAME to the program
  sleep:SECONDS
  stopped           until the program has stopped; prints
                    "stopped: terminal restored" or "stopped: terminal raw"
  continue          sends SIGCONT, and prints "continued: terminal raw" once
                    raw mode is back (or "continued: terminal restored")
  run:COMMAND       runs COMMAND with bash
Then "exit N" or "signal NAME", and "terminal restored" or "terminal raw".
"""
import fcntl
import os
import select
import signal
import subprocess
import sys
import termios
import time

TIMEOUT = 120  # seconds for each wait: sanitizer builds on a busy machine are slow


def fail(message):
    sys.exit("pty_run: " + message)


def lead(program, master, slave, output_read, output_write, report_read, report_write):
    """The session leader: takes the terminal, starts the program in a
    process group of its own in the foreground, and reports its pid, its
    stops and its ending."""
    os.close(master)
    os.close(report_read)
    os.setsid()
    fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
    go_read, go_write = os.pipe()
    child = os.fork()
    if child == 0:
        try:
            os.close(go_write)
            os.read(go_read, 1)  # once it is the terminal's foreground group
            # Python ignores these for itself; the program starts with the defaults.
            for number in (signal.SIGPIPE, signal.SIGXFSZ):
                signal.signal(number, signal.SIG_DFL)
            os.dup2(slave, 0)
            os.dup2(output_write if output_write is not None else slave, 1)
            for descriptor in (slave, output_read, output_write, report_write, go_read):
                if descriptor is not None and descriptor > 2:
                    os.close(descriptor)
            os.execvp(program[0], program)
        finally:
            os._exit(127)
    for descriptor in (output_read, output_write, go_read):
        if descriptor is not None:
            os.close(descriptor)
    os.setpgid(child, child)
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
    os.tcsetpgrp(slave, child)
    os.write(go_write, b"g")
    os.write(report_write, b"pid %d\n" % child)
    while True:
        _, status = os.waitpid(child, os.WUNTRACED)
        if os.WIFSTOPPED(status):
            os.write(report_write, b"stopped\n")
            continue
        if os.WIFSIGNALED(status):
            os.write(report_write, b"signal %d\n" % os.WTERMSIG(status))
        else:
            os.write(report_write, b"exit %d\n" % os.WEXITSTATUS(status))
        return


def main():
    args = sys.argv[1:]
    log_path, pipe_bytes = None, None
    while args and args[0].startswith("--") and args[0] != "--":
        if args[0] == "--log":
            log_path = args[1]
        elif args[0] == "--stdout-pipe":
            pipe_bytes = int(args[1])
        else:
            fail("unknown option " + args[0])
        args = args[2:]
    if "--" not in args:
        fail("no program after --")
    steps, program = args[: args.index("--")], args[args.index("--") + 1 :]

    master, slave = os.openpty()
    before = termios.tcgetattr(slave)
    output_read, output_write = os.pipe() if pipe_bytes is not None else (None, None)
    report_read, report_write = os.pipe()

    # The session leader: takes the terminal, starts the program in a process
    # group of its own in the foreground, and reports the pid and the ending.
    leader = os.fork()
    if leader == 0:
        try:
            lead(program, master, slave, output_read, output_write, report_read, report_write)
        except BaseException as error:
            print("pty_run: session leader: %r" % error, file=sys.stderr)
        finally:
            os._exit(0)
    if output_write is not None:
        os.close(output_write)
    os.close(report_write)

    shown = bytearray()  # the terminal's output
    piped = bytearray()  # the pipe's, while it is open
    reports = bytearray()
    searched = 0
    log = open(log_path, "wb") if log_path else None

    def pump(seconds):
        nonlocal output_read
        sources = [master, report_read] + ([output_read] if output_read is not None else [])
        ready, _, _ = select.select(sources, [], [], seconds)
        for source in ready:
            try:
                data = os.read(source, 65536)
            except OSError:
                data = b""
            if source == master:
                shown.extend(data)
                if log:
                    log.write(data)
                    log.flush()
            elif source == report_read:
                reports.extend(data)
            elif source == output_read:
                piped.extend(data)
                if len(piped) >= pipe_bytes or not data:
                    os.close(output_read)
                    output_read = None

    def until(condition, what):
        end = time.time() + TIMEOUT
        while not condition():
            if time.time() > end:
                fail("timed out waiting for " + what)
            pump(0.05)

    until(lambda: b"pid " in reports and reports.endswith(b"\n"), "the program to start")
    pid = int(reports.split()[1])
    # os.kill, unless the program has ended already.
    ended = lambda: b"exit " in reports or b"signal " in reports

    def mode():
        flags = termios.tcgetattr(slave)
        if flags == before:
            return "restored"
        raw = (flags[3] & (termios.ICANON | termios.ECHO)) == 0
        return "raw" if raw else "changed"

    for step in steps:
        kind, _, value = step.partition(":")
        if kind == "wait":
            text = value.encode()

            def seen():
                return text in shown[searched:] or text in piped

            until(lambda: seen() or ended(), repr(value))
            if not seen():
                fail("the program ended before %r appeared" % value)
            if text in shown[searched:]:
                searched = shown.index(text, searched) + len(text)
        elif kind == "keys":
            os.write(master, value.encode().decode("unicode_escape").encode("latin-1"))
        elif kind == "signal":
            if not ended():
                os.kill(pid, getattr(signal, "SIG" + value))
        elif kind == "sleep":
            end = time.time() + float(value)
            while time.time() < end:
                pump(0.05)
        elif kind == "stopped":
            until(lambda: b"stopped" in reports or ended(), "the program to stop")
            print("stopped: terminal " + mode())
        elif kind == "continue":
            os.kill(pid, signal.SIGCONT)
            end = time.time() + 10
            while mode() != "raw" and time.time() < end:
                pump(0.05)
            print("continued: terminal " + mode())
        elif kind == "run":
            subprocess.run(["bash", "-c", value], check=True)
        else:
            fail("unknown step " + step)

    until(ended, "the program to end")
    os.waitpid(leader, 0)
    while select.select([master], [], [], 0.2)[0]:  # what the program wrote last
        pump(0)
    ending = reports.decode().split("\n")[-2]
    if ending.startswith("signal "):
        ending = "signal " + signal.Signals(int(ending.split()[1])).name[3:]
    print(ending)
    print("terminal " + mode())


main()
