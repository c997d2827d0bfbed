# The shared start of the window tests' scripts. Source it, then:
#   need_tools TOOL...   exit 77 (the tests' skip code) when one of them is not installed
#   work_folder          a scratch folder in WORK, removed when the script exits
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool not installed"; exit 77; }
  done
}
work_folder() {
  WORK=$(mktemp -d)
  trap 'rm -rf "$WORK"' EXIT
}
