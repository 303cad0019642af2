# Sourced: writes the bundled sample data (US county unemployment rates) into a program folder as
# the GIS host's companion application would.
#   sample_exchange FOLDER   col.tmp: each distinct rate once, ascending, with the number of
#                            counties that have it; lut.tmp: one line per county, its rate and its
#                            county code. Both with CR LF line ends.
sample_exchange() {
  local tsv
  tsv="$(dirname "${BASH_SOURCE[0]}")/../../data/us-unemployment/unemployment.tsv"
  tail -n +2 "$tsv" | tr -d '\r' | awk -F'\t' '{ n[$2]++ } END { for (r in n) printf "%s,%d\n", r, n[r] }' |
    sort -t, -k1,1g | sed 's/$/\r/' >"$1/col.tmp"
  tail -n +2 "$tsv" | tr -d '\r' | awk -F'\t' '{ printf "%s,%s\r\n", $2, $1 }' >"$1/lut.tmp"
}
