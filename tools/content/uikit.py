"""Skins of the editors' widget kit: buttons, boxes, tabs, check boxes and marks.

Written under assets/flixel/ with the names the kit loads ("flixel/flixel-ui/img/box.png",
"flixel/images/ui/button.png", ...). Small, flat pictures drawn pixel by pixel: buttons and
panels are light with a dark frame, the tab box is dark slate (white labels read on it).
States that share a picture are stacked top to bottom: normal, highlight, pressed.
"""
from PIL import ImageDraw

from draw import canvas, rgba, save_png

FRAME = "#2B303B"
LIGHT = ["#E3E7EE", "#F4F7FB", "#C3CAD6"]   # normal, highlight, pressed
SHINE = ["#FFFFFF", "#FFFFFF", "#AEB6C4"]
SLATE = "#3A4150"
SLATE_DARK = "#262B35"
SLATE_LIGHT = "#4A5366"
BLUE = "#3C7DDB"


def _button_states(w, h, radius=2):
    """Three stacked w x h button states with a 1 px frame and a light top line."""
    img = canvas(w, h * 3)
    d = ImageDraw.Draw(img)
    for k in range(3):
        top = k * h
        d.rounded_rectangle([0, top, w - 1, top + h - 1], radius=radius, fill=rgba(LIGHT[k]),
                            outline=rgba(FRAME))
        d.line([2, top + 1, w - 3, top + 1], fill=rgba(SHINE[k]))
    return img


def _box(path, w, h, fill, border):
    img = canvas(w, h, rgba(border))
    ImageDraw.Draw(img).rectangle([1, 1, w - 2, h - 2], fill=rgba(fill))
    save_png(img, path)


def make(assets):
    ui = assets + "/flixel/flixel-ui/img"
    # the engine's plain text button: three 80 x 20 frames
    save_png(_button_states(80, 20), assets + "/flixel/images/ui/button.png")
    # kit buttons: 20 x 20 states (grid 6,6,14,14) and the thin 18 x 18 ones (grid 6,6,11,11)
    save_png(_button_states(20, 20), ui + "/button.png")
    save_png(_button_states(18, 18), ui + "/button_thin.png")

    # drop-down panel and header box (grid 1,1,14,14), entry skins (grid 1,1,3,3)
    _box(ui + "/box.png", 15, 15, "#FAFBFD", "#59606E")
    save_png(canvas(4, 4), ui + "/invis.png")
    save_png(canvas(4, 4, rgba(BLUE)), ui + "/hilight.png")

    # tab box (grid 4,4,8,8) and tabs (16 x 20, grid 4,4,12,12)
    chrome = canvas(12, 12, rgba(FRAME))
    ImageDraw.Draw(chrome).rectangle([1, 1, 10, 10], fill=rgba(SLATE))
    save_png(chrome, ui + "/chrome.png")
    tab = canvas(16, 20)
    d = ImageDraw.Draw(tab)
    d.rounded_rectangle([0, 0, 15, 23], radius=3, fill=rgba(SLATE), outline=rgba(FRAME))
    save_png(tab, ui + "/tab.png")
    back = canvas(16, 60)
    d = ImageDraw.Draw(back)
    for k, c in enumerate([SLATE_DARK, SLATE_LIGHT, SLATE_DARK]):
        top = k * 20
        d.rounded_rectangle([0, top + 2, 15, top + 23], radius=3, fill=rgba(c), outline=rgba(FRAME))
        d.line([0, top + 19, 15, top + 19], fill=rgba(FRAME))
    save_png(back, ui + "/tab_back.png")

    # check box and its tick
    _box(ui + "/check_box.png", 11, 11, "#FFFFFF", FRAME)
    mark = canvas(11, 11)
    d = ImageDraw.Draw(mark)
    d.line([2, 5, 4, 8], fill=rgba("#1E8E3E"), width=2)
    d.line([4, 8, 9, 2], fill=rgba("#1E8E3E"), width=2)
    save_png(mark, ui + "/check_mark.png")

    # marks on small buttons
    arrow = canvas(9, 5)
    ImageDraw.Draw(arrow).polygon([(0, 0), (8, 0), (4, 4)], fill=rgba(FRAME))
    save_png(arrow, ui + "/dropdown_mark.png")
    plus = canvas(7, 7)
    d = ImageDraw.Draw(plus)
    d.rectangle([0, 3, 6, 3], fill=rgba(FRAME))
    d.rectangle([3, 0, 3, 6], fill=rgba(FRAME))
    save_png(plus, ui + "/plus_mark.png")
    minus = canvas(7, 7)
    ImageDraw.Draw(minus).rectangle([0, 3, 6, 3], fill=rgba(FRAME))
    save_png(minus, ui + "/minus_mark.png")
