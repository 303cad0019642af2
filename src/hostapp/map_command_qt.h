#pragma once

namespace tintora {

// tintora-host map --layer FILE[:LAYER] --key FIELD [--values TABLE --join COLUMN --value COLUMN |
// --value FIELD] [--tintora PROGRAM] [--folder DIR] [--projection DEF] [--png OUT.png] [--svg OUT.svg]
// [--legend OUT.svg|png|csv] [--size WxH] [--scale N] [NAME...]
// Reads the layer, runs Tintora on its values and shows the coloured map (or, with --png, --svg or
// --legend, writes those and ends); --help prints the usage. Returns the program's exit code.
int runMapCommand(int argc, char** argv);

}  // namespace tintora
