"""Runs Orca (/usr/bin/orca, same arguments) with its debug log written a
line at a time, so that a test can follow what Orca says while it runs;
Orca itself writes the log in blocks. Also, run this way the process is not
named "orca", so an Orca of another session of the same user does not stop
this one from starting."""

import builtins
import runpy
import sys

debug_file = sys.argv[sys.argv.index("--debug-file") + 1]
_open = builtins.open


def _open_log_line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
    if file == debug_file and "w" in mode:
        buffering = 1
    return _open(file, mode, buffering, *args, **kwargs)


builtins.open = _open_log_line_buffered
sys.argv = ["orca"] + sys.argv[1:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
