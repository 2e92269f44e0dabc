# Shared by the browser build's scripts (sourced, not run).

# This clone, made absolute while the caller's folder is still the one it was sourced from.
web_clone="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Where the toolchain and the built libraries live: outside the clone, shared by clones.
if [ -n "${GLIMMER_WEB_CACHE:-}" ]; then
  web_cache="$GLIMMER_WEB_CACHE"
elif [ "$(id -u)" -eq 0 ]; then
  web_cache=/var/cache/glimmerdrop-web
else
  web_cache="${XDG_CACHE_HOME:-$HOME/.cache}/glimmerdrop-web"
fi

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

host_is_trixie_or_later() {
  local v
  v="$(. /etc/os-release && echo "${VERSION_ID:-}")"
  # testing and sid have no VERSION_ID; both are newer than trixie's emscripten needs.
  [ -z "$v" ] || [ "${v%%.*}" -ge 13 ] 2>/dev/null
}

# The Debian mirror this host already uses, read from its own apt sources: for its main suite, or with
# "security" for the security archive.
host_debian_mirror() {
  local want="${1:-main}" f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v want="$want" 'BEGIN { RS = ""; FS = "\n" }
         /Types:[^\n]*deb/ && ((want == "security") == ($0 ~ /Suites:[^\n]*-security/)) {
           for (i = 1; i <= NF; i++) if ($i ~ /^URIs:/) { split($i, a, /[ \t]+/); print a[2]; exit }
         }' "$f"
  done | head -1 | grep . && return 0
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    awk -v want="$want" '$1 == "deb" && ((want == "security") == ($0 ~ /-security/)) {
      for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' | head -1
}

# Runs a command inside the toolchain's root ($1; "/" means this host), with this clone and the cache
# folder visible at the same paths, so file names in build trees mean the same inside and out. The
# mounts live in a private mount namespace and go with the command.
in_root() {
  local root="$1"
  shift
  if [ "$root" = / ]; then
    "$@"
    return
  fi
  local clone="$web_clone"
  local binds=("$clone" "$web_cache")
  # Git worktrees keep their metadata in the main clone.
  local common
  common="$(git -C "$clone" rev-parse --path-format=absolute --git-common-dir 2>/dev/null || true)"
  [ -n "$common" ] && [ "${common#"$clone"/}" = "$common" ] && binds+=("$common")
  local d script='set -e; mount --rbind /dev "$R/dev"; mount -t proc proc "$R/proc"; '
  for d in "${binds[@]}"; do
    as_root mkdir -p "$root$d"
    script+="mount --bind '$d' \"\$R$d\"; "
  done
  script+='exec chroot "$R" /bin/sh -c '"'"'cd "$0" 2>/dev/null || cd /; exec /usr/bin/env HOME=/root LANG=C.UTF-8 PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin "$@"'"'"' "$W" "$@"'
  as_root env R="$root" W="$PWD" unshare --mount --propagation private bash -c "cd / && $script" in_root "$@"
}
