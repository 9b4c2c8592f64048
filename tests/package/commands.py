"""Running the commands the package tests are made of."""

import subprocess


def run(command, **options):
    """The finished command's standard output; raises with its output when it fails."""
    done = subprocess.run(command, capture_output=True, check=False, **options)
    if done.returncode != 0:
        raise AssertionError(f"{' '.join(command)} failed ({done.returncode}):\n"
                             f"{done.stdout.decode(errors='replace')[-3000:]}"
                             f"{done.stderr.decode(errors='replace')[-3000:]}")
    return done.stdout.decode()
