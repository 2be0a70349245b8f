"""The headless game as a child process for the QA scripts: one protocol line out, one JSON answer back."""
import json
import subprocess


class ProtocolError(RuntimeError):
    """The game (or the reward server beside it) stopped answering or could not be started."""


class HeadlessGame:
    def __init__(self, executable, args=(), stderr=subprocess.DEVNULL):
        self.process = subprocess.Popen([executable, "--headless", *args], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=stderr, text=True)

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline()
        if not answer:
            raise ProtocolError(f"no answer to {line!r}")
        return json.loads(answer)
