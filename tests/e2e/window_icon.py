#!/usr/bin/env python3
"""Writes the icon that a window's WM_HINTS carry, its pixmap and mask, to standard output as
a PAM picture with alpha (RGB_ALPHA), the masked-out pixels all zero, so that a test can
compare it with a PNG through netpbm. Usage: window_icon.py WINDOW_ID (on $DISPLAY)."""
import ctypes
import sys

ICON_PIXMAP_HINT = 1 << 2
ICON_MASK_HINT = 1 << 5
ALL_PLANES = 0xFFFFFFFFFFFFFFFF
Z_PIXMAP = 2


class WMHints(ctypes.Structure):
    _fields_ = [("flags", ctypes.c_long), ("input", ctypes.c_int),
                ("initial_state", ctypes.c_int), ("icon_pixmap", ctypes.c_ulong),
                ("icon_window", ctypes.c_ulong), ("icon_x", ctypes.c_int),
                ("icon_y", ctypes.c_int), ("icon_mask", ctypes.c_ulong),
                ("window_group", ctypes.c_ulong)]


# The leading fields of Xlib's XImage, as far as reading its pixels takes.
class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


def fail(message):
    sys.exit("window_icon.py: " + message)


x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XGetWMHints.restype = ctypes.POINTER(WMHints)
x11.XGetWMHints.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]


def size_of(display, drawable):
    root, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
    width, height, border, depth = (ctypes.c_uint() for _ in range(4))
    if not x11.XGetGeometry(display, drawable, ctypes.byref(root), ctypes.byref(x),
                            ctypes.byref(y), ctypes.byref(width), ctypes.byref(height),
                            ctypes.byref(border), ctypes.byref(depth)):
        fail("no drawable 0x%x" % drawable)
    return width.value, height.value


def pixel(image, x, y):
    """The pixel value at x, y of a ZPixmap image of 1 or 32 bits a pixel (least significant
    byte and bit first, as Xvfb keeps them; red in the third byte, as its 24-bit screen)."""
    row = y * image.bytes_per_line
    if image.bits_per_pixel == 1:
        return image.data[row + x // 8] >> (x % 8) & 1
    if image.bits_per_pixel == 32:
        at = row + 4 * x
        return image.data[at] | image.data[at + 1] << 8 | image.data[at + 2] << 16
    fail("%d bits a pixel" % image.bits_per_pixel)


def main():
    display = x11.XOpenDisplay(None)
    if not display:
        fail("no display")
    hints = x11.XGetWMHints(display, int(sys.argv[1], 0))
    if not hints:
        fail("the window has no WM_HINTS")
    hints = hints.contents
    if not hints.flags & ICON_PIXMAP_HINT or not hints.flags & ICON_MASK_HINT:
        fail("the window's WM_HINTS carry no icon and mask (flags 0x%x)" % hints.flags)
    width, height = size_of(display, hints.icon_pixmap)
    if size_of(display, hints.icon_mask) != (width, height):
        fail("the icon's mask is not the size of its picture")
    picture = x11.XGetImage(display, hints.icon_pixmap, 0, 0, width, height, ALL_PLANES,
                            Z_PIXMAP).contents
    mask = x11.XGetImage(display, hints.icon_mask, 0, 0, width, height, ALL_PLANES,
                         Z_PIXMAP).contents
    if picture.byte_order != 0 or mask.bitmap_bit_order != 0:
        fail("the server keeps its pixels most significant first")
    out = bytearray(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
                    % (width, height))
    for y in range(height):
        for x in range(width):
            if not pixel(mask, x, y):
                out += bytes(4)
                continue
            value = pixel(picture, x, y)
            out += bytes([value >> 16 & 0xFF, value >> 8 & 0xFF, value & 0xFF, 255])
    sys.stdout.buffer.write(out)


main()
