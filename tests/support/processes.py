"""What the tests ask the system of a program under test."""

import os


def has_open(pid, path):
    """Whether the process has path open: a program that waits for a
    pipe's writer, say, has it open before the writer comes."""
    folder = f"/proc/{pid}/fd"
    for descriptor in os.listdir(folder):
        try:
            if os.readlink(os.path.join(folder, descriptor)) == path:
                return True
        except FileNotFoundError:
            pass
    return False


def maps_library(pid, library):
    """Whether the process has a library of that name mapped."""
    with open(f"/proc/{pid}/maps", encoding="utf-8") as maps:
        return library in maps.read()
