"""Takes a picture of an X window as the X server holds it now, writes it as a
PNG and prints one pixel near its bottom right corner as "R G B": a place in
the window's own padding, where it shows its background.

usage: window_snapshot.py WINDOW_ID OUT.png
"""
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("GdkX11", "3.0")
from gi.repository import Gdk, GdkX11  # noqa: E402

window_id, out = int(sys.argv[1]), sys.argv[2]
display = GdkX11.X11Display.get_default()
window = GdkX11.X11Window.foreign_new_for_display(display, window_id)
width, height = window.get_width(), window.get_height()
picture = Gdk.pixbuf_get_from_window(window, 0, 0, width, height)
if picture is None:
    raise SystemExit(f"window_snapshot: no picture of window {window_id}")
picture.savev(out, "png", [], [])
pixels = picture.get_pixels()
x, y = width - 3, height - 3
at = y * picture.get_rowstride() + x * picture.get_n_channels()
print(pixels[at], pixels[at + 1], pixels[at + 2])
