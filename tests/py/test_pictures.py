"""The picture buttons in the real window: which picture opens for which method, the caption and
size of its window, the per-hour A of Friedman in the conversion fit, no window left behind by a
failed fit, and the tool lock held while a picture is made."""

import time
from pathlib import Path

import numpy as np
import pytest

from test_views import T, Tool, write_run
from test_views_methods import imported, select
from toolkit import hold_tool_lock

PICTURES = [  # tree node, button, file in the image folder (None: no window), client height
    ("ASTM E1641", "Button11", "1641_E.png", 430),
    ("ASTM E1641", "Button12", None, None),
    ("ASTM E1641", "Button13", "ASTM E1641_cur.png", 480),
    ("Friedman", "Button11", "Friedman_E.png", 430),
    ("Friedman", "Button12", "Friedman_logA.png", 430),
    ("Ozawa-Flynn-Wall", "Button11", "OFW_E.png", 430),
    ("Ozawa-Flynn-Wall", "Button12", "OFW_log10_A.png", 430),
    ("Kissinger-Akahira-Sunose", "Button12", "KAS_log10_A.png", 430),
    ("Kissinger-Akahira-Sunose", "Button13", "KAS_cur.png", 480),
    ("Kinetic NOpt", "Button11", None, None),
    ("Kinetic NOpt", "Button13", "Kinetic_NOPt_cur.png", 480),
    ("ASTM E698", "Button13", None, None),
]
HANDLERS = {"Button11": "on_btn11_12_click", "Button12": "on_btn11_12_click",
            "Button13": "on_btn13_click"}


@pytest.fixture
def ui(tool):
    if not hasattr(tool, "on_btn13_click"):
        pytest.skip("the picture buttons are not bound to the window yet")
    return Tool(tool)


def press(w, button):
    """Calls the button's handler as its click does, and returns the windows it opened."""
    before = {id(f) for f in T.windows()}
    getattr(w, HANDLERS[button])(getattr(w, button))
    T.process_events()
    return [f for f in T.windows() if id(f) not in before]


def image_folder():
    import Kinvera

    return Path(Kinvera.imagepath)


@pytest.mark.parametrize("node,button,file,height", PICTURES)
def test_picture_of_each_method(ui, samples, node, button, file, height):
    w = ui.add_files(samples)
    select(ui, node)
    picture = image_folder() / file if file else None
    if picture and picture.exists():
        picture.unlink()
    opened = press(w, button)
    if file is None:
        assert opened == []
        return
    assert [type(f).__name__ for f in opened] == ["Pictest"]
    window = opened[0]
    caption = getattr(w, button).Caption
    assert window.Caption == f"{caption}({w.current_method})   a:{w.fdefault}"
    assert (window.ClientHeight, window.ClientWidth, window.Left, window.Top) == (height, 592, 194, 50)
    assert picture.exists() and window.Image1.Picture.Width > 0


def test_few_checked_files_open_no_picture(ui, samples):
    w = ui.add_files(samples[:2])
    ui.messages_clear()
    w.current_method = "KAS"
    assert press(w, "Button11") == [] and press(w, "Button13") == []
    assert ui.messages() == []


def test_friedman_conversion_fit_takes_a_per_minute(ui, samples):
    w = ui.add_files(samples)
    select(ui, "Friedman")
    assert len(press(w, "Button13")) == 1
    drawn = (image_folder() / "Friedman_cur.png").read_bytes()
    tg, n = imported(w)
    r = w.Friedman(tg, n, w.fdefault)
    E, log_A = np.mean(r[5]), np.mean(r[7])  # log10 A per hour
    w.Alpha_calculated(TGData=tg, n_eachfile=n, E=E, A=10**log_A / 60, currentname="Friedman")
    assert (image_folder() / "Friedman_cur.png").read_bytes() == drawn
    _, measured, simulated = w.Alpha_calculated(TGData=tg, n_eachfile=n, E=E, A=10**log_A / 60)
    assert max(np.abs(m - s).max() for m, s in zip(measured, simulated)) < 1.0  # % of mass
    w.Alpha_calculated(TGData=tg, n_eachfile=n, E=E, A=10**log_A, currentname="Friedman")
    assert (image_folder() / "Friedman_cur.png").read_bytes() != drawn


def test_failed_fit_leaves_no_window(ui, tmp_path):
    # The faster runs react at lower temperatures: no positive activation energy.
    runs = [write_run(tmp_path / f"f{b}.txt", b, centre=c) for b, c in [(5, 500), (10, 480), (20, 460)]]
    w = ui.add_files([r["path"] for r in runs])
    w.current_method = "ASTM E1641"
    before = len(T.windows())
    with pytest.raises(ValueError):
        w.on_btn13_click(w.Button13)
    T.process_events()
    assert len(T.windows()) == before


def test_picture_waits_for_the_tool_lock(ui, samples):
    w = ui.add_files(samples)
    select(ui, "Kissinger-Akahira-Sunose")
    thread = hold_tool_lock(0.6)  # a report writer holding the lock for a while
    start = time.monotonic()
    assert len(press(w, "Button11")) == 1
    assert time.monotonic() - start >= 0.5
    thread.join()


@pytest.mark.parametrize("button", ["Button11", "Button13"])
def test_a_closed_picture_window_leaves_nothing_alive(ui, samples, button):
    import gc
    import weakref

    w = ui.add_files(samples)
    select(ui, "Kissinger-Akahira-Sunose")
    refs = []
    for _ in range(3):
        (picture,) = press(w, button)
        refs += [weakref.ref(o) for o in (picture, picture.GroupBox1, picture.Image1)]
        T.close(picture)
        del picture
    gc.collect()
    assert [r() for r in refs] == [None] * len(refs)
