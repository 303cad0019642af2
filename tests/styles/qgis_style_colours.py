#!/usr/bin/python3
# The fill colour QGIS gives each feature of a layer under a layer style: run as
#   qgis_style_colours.py LAYER STYLE.qml|STYLE.sld
# with Debian's python3-qgis on Qt's offscreen platform. Prints "FID #rrggbb" per feature, "FID none"
# where no class takes it; exit 1 when QGIS does not take the style.
import os
import sys

os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
from qgis.core import (QgsApplication, QgsExpressionContextUtils, QgsRenderContext,  # noqa: E402
                       QgsVectorLayer)

layer_path, style_path = sys.argv[1], sys.argv[2]
app = QgsApplication([], False)
app.initQgis()
layer = QgsVectorLayer(layer_path, "classes", "ogr")
if not layer.isValid():
    sys.exit("QGIS cannot open " + layer_path)
if style_path.lower().endswith(".sld"):
    message, ok = layer.loadSldStyle(style_path)
else:
    message, ok = layer.loadNamedStyle(style_path)
if not ok:
    sys.exit("QGIS does not take " + style_path + ": " + message)
renderer = layer.renderer()
print("renderer", renderer.type())
context = QgsRenderContext()
context.expressionContext().appendScopes(QgsExpressionContextUtils.globalProjectLayerScopes(layer))
renderer.startRender(context, layer.fields())
for feature in layer.getFeatures():
    context.expressionContext().setFeature(feature)
    symbols = renderer.symbolsForFeature(feature, context)
    print(feature["fid"], symbols[0].color().name() if symbols else "none")
renderer.stopRender(context)
sys.stdout.flush()
# QGIS 3.22's teardown may crash after the work is done: leave without it.
os._exit(0)
