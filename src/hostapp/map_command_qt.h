#pragma once

namespace tintora {

// tintora-host map --layer FILE[:LAYER] --key FIELD [--values TABLE --join COLUMN --value COLUMN |
// --value FIELD] [--tintora PROGRAM] [--folder DIR] [--png OUT.png] [NAME...]
// Reads the layer, runs Tintora on its values and shows the coloured map (or, with --png, writes it
// and ends). Returns the program's exit code.
int runMapCommand(int argc, char** argv);

}  // namespace tintora
