"""What sway's tree of containers (swaymsg -t get_tree, on standard input)
says of the windows of one process.

    sway_windows.py PID          how many windows it has
    sway_windows.py PID --titles their titles, one a line
    sway_windows.py PID --screen the size of the screen in the compositor's
                                 units
    sway_windows.py PID TITLE    of its window of that title, a fact a line:
                                     id N
                                     app_id NAME
                                     focused 0|1
                                     surface X Y WIDTH HEIGHT
                                 the window's own surface, in the
                                 compositor's units on the screen; exits 1
                                 where it has no window of that title
"""
import json
import sys


def windows(node):
    if node.get("type") in ("con", "floating_con") and node.get("pid") is not None:
        yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from windows(child)


def main():
    pid = int(sys.argv[1])
    tree = json.load(sys.stdin)
    ours = [w for w in windows(tree) if w["pid"] == pid]
    if len(sys.argv) == 2:
        print(len(ours))
        return 0
    if sys.argv[2] == "--titles":
        for w in ours:
            print(w.get("name") or "")
        return 0
    if sys.argv[2] == "--screen":
        print(tree["rect"]["width"], tree["rect"]["height"])
        return 0
    titled = [w for w in ours if w.get("name") == sys.argv[2]]
    if not titled:
        print(f"no window titled {sys.argv[2]!r} among {[w.get('name') for w in ours]}")
        return 1
    w = titled[0]
    # The room sway gives the window inside its frame, and the window's own
    # size in it: sway centres a window smaller than its room (one that
    # kept its size when sway resized its frame).
    rect, room, own = w["rect"], w["window_rect"], w["geometry"]
    print("id", w["id"])
    print("app_id", w.get("app_id") or "")
    print("focused", int(bool(w.get("focused"))))
    print("surface",
          rect["x"] + room["x"] + max(0, (room["width"] - own["width"]) // 2),
          rect["y"] + room["y"] + max(0, (room["height"] - own["height"]) // 2),
          own["width"], own["height"])
    return 0


sys.exit(main())
