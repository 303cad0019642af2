#!/usr/bin/python3
"""Reference colours from the real peers, for the scale peer tests.

    scale_peers.py matplotlib OUT   matplotlib's norms applied to one ramp
    scale_peers.py vtk OUT          VTK's Lab and Diverging blends of colour pairs, and its log10 scale
    scale_peers.py paraview OUT     ParaView's built-in presets of non-RGB colour spaces

Each writes OUT as blocks: a line "case NAME [numbers...]", then one line "x r g b" per point with
the channels from 0 to 1. The paraview mode also writes OUT.json, the presets themselves.
"""
import json
import sys

import numpy as np

POINTS = 1000

# The ramp the norms are applied to: positions 0..1 and 8-bit colours, as the test builds it too.
RAMP = [(0.0, (0, 0, 0)), (0.3, (200, 30, 40)), (0.7, (250, 220, 60)), (1.0, (255, 255, 255))]

# Colour pairs for VTK's blends; the first is Moreland's cool to warm.
PAIRS = [
    ((0.230, 0.299, 0.754), (0.706, 0.016, 0.150)),
    ((0, 0, 0), (1, 1, 1)), ((1, 0, 0), (0, 0, 1)), ((0, 0, 1), (1, 1, 0)), ((0, 1, 0), (1, 0, 1)),
    ((1, 0, 0), (0, 1, 0)), ((0.2, 0.1, 0.6), (0.9, 0.8, 0.2)), ((0.05, 0.3, 0.1), (0.95, 0.9, 0.85)),
    ((0.5, 0.5, 0.5), (0.9, 0.1, 0.1)), ((0.1, 0.1, 0.1), (0.2, 0.6, 0.9)), ((1, 1, 1), (0.3, 0.0, 0.5)),
    ((0.8, 0.4, 0.0), (0.0, 0.4, 0.8)), ((0.0, 0.5, 0.5), (0.5, 0.0, 0.5)), ((0.9, 0.9, 0.2), (0.1, 0.2, 0.5)),
    ((0.6, 0.2, 0.2), (0.2, 0.6, 0.2)), ((0.3, 0.3, 0.9), (0.9, 0.6, 0.3)), ((0.0, 0.0, 0.3), (1.0, 0.6, 0.0)),
    ((0.7, 0.7, 0.7), (0.0, 0.0, 0.0)), ((0.4, 0.0, 0.0), (0.0, 0.0, 0.4)), ((0.99, 0.55, 0.24), (0.23, 0.52, 0.75)),
]


def write_case(out, name, numbers, xs, colours):
    out.write("case %s %s\n" % (name, " ".join(repr(float(n)) for n in numbers)))
    for x, c in zip(xs, colours):
        out.write("%r %r %r %r\n" % (float(x), float(c[0]), float(c[1]), float(c[2])))


def matplotlib_mode(out):
    import matplotlib
    matplotlib.use("Agg")
    from matplotlib import colors
    ramp = colors.LinearSegmentedColormap.from_list(
        "ramp", [(p, tuple(v / 255 for v in c)) for p, c in RAMP], N=1 << 18)
    cases = [
        ("log10", 0, colors.LogNorm(vmin=140, vmax=1.4e9), np.geomspace(140, 1.4e9, POINTS)),
        ("symlog", 2, colors.SymLogNorm(linthresh=2, linscale=1, vmin=-50, vmax=1000, base=10),
         np.linspace(-50, 1000, POINTS)),
        ("power", 0.4, colors.PowerNorm(gamma=0.4, vmin=3, vmax=9), np.linspace(3, 9, POINTS)),
        ("centre", 1, colors.TwoSlopeNorm(vcenter=1, vmin=-1, vmax=20), np.linspace(-1, 20, POINTS)),
    ]
    for name, parameter, norm, xs in cases:
        write_case(out, name, [parameter, norm.vmin, norm.vmax], xs, ramp(norm(xs))[:, :3])


def new_ctf():
    from vtkmodules.vtkRenderingCore import vtkColorTransferFunction
    return vtkColorTransferFunction()


def sample(ctf, xs):
    return [ctf.GetColor(float(x)) for x in xs]


def eight_bit(colour):
    """The colour as a table stop holds it."""
    return [round(c * 255) / 255 for c in colour]


def vtk_mode(out):
    xs = np.linspace(0, 1, POINTS)
    for space in ("Lab", "Diverging"):
        for k, pair in enumerate(PAIRS):
            a, b = eight_bit(pair[0]), eight_bit(pair[1])
            ctf = new_ctf()
            getattr(ctf, "SetColorSpaceTo" + space)()
            ctf.AddRGBPoint(0, *a)
            ctf.AddRGBPoint(1, *b)
            write_case(out, "%s-%d" % (space, k), list(a) + list(b), xs, sample(ctf, xs))
    # The log10 scale: the ramp's nodes placed at the log of their places on 140 .. 1.4e9.
    low, high = 140.0, 1.4e9
    ctf = new_ctf()
    ctf.SetScaleToLog10()
    for place, colour in RAMP:
        ctf.AddRGBPoint(10 ** (np.log10(low) + place * (np.log10(high) - np.log10(low))), *(v / 255 for v in colour))
    xs = np.geomspace(low, high, POINTS)
    write_case(out, "log10", [low, high], xs, sample(ctf, xs))


def hue_is_linear():
    """Whether this VTK blends Diverging hues without going round the circle (VTK before 9.3): two
    teals on either side of the hue angle pi then meet in pink."""
    from vtkmodules.vtkCommonCore import vtkMath
    a, b, lab = [0, 0, 0], [0, 0, 0], [0, 0, 0]
    vtkMath.LabToRGB((50, -40, 10), a)
    vtkMath.LabToRGB((50, -40, -10), b)
    ctf = new_ctf()
    ctf.SetColorSpaceToDiverging()
    ctf.AddRGBPoint(0, *a)
    ctf.AddRGBPoint(1, *b)
    vtkMath.RGBToLab(ctf.GetColor(0.5), lab)
    return lab[1] > 0


def crosses_pi(points):
    """Whether neighbouring points' CIELAB hues lie either side of the angle pi."""
    from vtkmodules.vtkCommonCore import vtkMath
    hues = []
    for i in range(0, len(points), 4):
        lab = [0, 0, 0]
        vtkMath.RGBToLab(points[i + 1:i + 4], lab)
        hues.append(np.arctan2(lab[2], lab[1]))
    return any(abs(a - b) > np.pi for a, b in zip(hues, hues[1:]))


def paraview_mode(out, json_path):
    write_case(out, "hue-linear", [1 if hue_is_linear() else 0], [], [])
    from paraview import servermanager as sm
    presets = sm.vtkSMTransferFunctionPresets.GetInstance()
    chosen = []
    for i in range(presets.GetNumberOfPresets()):
        preset = json.loads(presets.GetPresetAsString(i))
        if "RGBPoints" in preset and preset.get("ColorSpace", "RGB") in ("Lab", "Diverging", "HSV", "Step",
                                                                          "Lab/CIEDE2000"):
            chosen.append(preset)
    with open(json_path, "w") as f:
        json.dump(chosen, f)
    for k, preset in enumerate(chosen):
        ctf = new_ctf()
        ctf.AllowDuplicateScalarsOn()  # as ParaView's own colour maps do
        points = preset["RGBPoints"]
        for i in range(0, len(points), 4):
            ctf.AddRGBPoint(*points[i:i + 4])
        getattr(ctf, "SetColorSpaceTo" + {"Lab": "Lab", "Diverging": "Diverging", "HSV": "HSV", "Step": "Step",
                                          "Lab/CIEDE2000": "LabCIEDE2000"}[preset["ColorSpace"]])()
        low, high = ctf.GetRange()
        xs = np.linspace(low, high, POINTS)
        write_case(out, "%d-%s" % (k, preset["ColorSpace"]), [low, high, 1 if crosses_pi(points) else 0], xs,
                   sample(ctf, xs))


def main():
    mode, path = sys.argv[1], sys.argv[2]
    with open(path, "w") as out:
        if mode == "matplotlib":
            matplotlib_mode(out)
        elif mode == "vtk":
            vtk_mode(out)
        elif mode == "paraview":
            paraview_mode(out, path + ".json")
        else:
            sys.exit("unknown mode " + mode)


if __name__ == "__main__":
    main()
