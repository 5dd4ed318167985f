"""Waits that grow with the machine's load, for the window's test scripts, so that a busy machine
is not taken for a broken window (window/wait_for.sh is the same for the shell scripts)."""

import os
import time


class LoadWait:
    """Deadlines of base_s seconds on an idle machine, polled every poll_s seconds."""

    def __init__(self, base_s, poll_s):
        self.base_s = base_s
        self.poll_s = poll_s

    def deadline_s(self):
        """The base deadline, longer in proportion as the machine is busier than it has
        processors."""
        return self.base_s * max(1.0, os.getloadavg()[0] / os.cpu_count())

    def wait_for(self, what, condition):
        """condition()'s value once true, polled until the deadline; a failure naming what if
        not."""
        seconds = self.deadline_s()
        end = time.monotonic() + seconds
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > end:
                raise AssertionError(
                    f"no {what() if callable(what) else what} within {seconds:.0f} s")
            time.sleep(self.poll_s)
