# Sourced by the scripts that fetch a Debian source package without touching the machine's apt state.
#   apt_source_setup WORK   makes a private apt state under WORK/apt (source entries of the archives the
#                           machine installs from, one-line and deb822 forms) and WORK/src, and sets
#                           the array apt_private: the apt-get options that use it

apt_source_setup() {
  local work=$1 f
  mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/parts" "$work/src"
  sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list 2>/dev/null >"$work/apt/sources.list" || true
  for f in /etc/apt/sources.list.d/*.sources; do
    grep -q 'debian-archive-keyring' "$f" 2>/dev/null && sed 's/^Types:.*/Types: deb-src/' "$f" >"$work/apt/parts/${f##*/}"
  done
  apt_private=(
    -o "Dir::Etc::SourceList=$work/apt/sources.list" -o "Dir::Etc::SourceParts=$work/apt/parts"
    -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache"
    -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=" -o APT::Sandbox::User=root
  )
}
