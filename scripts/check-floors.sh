#!/usr/bin/env bash
# The house rule of the source folders: each includes only the folders on the floors below
# it, and a subsystem (bar, memo, settings, lan) none of the others; idlemon/ depends on
# nothing of ours. Prints every include that breaks it and exits non-zero when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A may=(
  [main]="main bar memo settings lan widgets core platform idlemon"
  [bar]="bar widgets core platform"
  [memo]="memo widgets core platform"
  [settings]="settings widgets core platform"
  [lan]="lan widgets core platform"
  [widgets]="widgets core platform"
  [core]="core platform"
  [platform]="platform"
  [idlemon]="idlemon"
)
ours=" ${!may[*]} "

broken=0
for folder in "${!may[@]}"; do
  while IFS=: read -r file line text; do
    target=${text#*\"}
    target=${target%%/*}
    [[ $ours == *" $target "* ]] || continue  # a system or generated header
    if [[ " ${may[$folder]} " != *" $target "* ]]; then
      echo "$file:$line: $folder/ may not include $target/: $text"
      broken=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/' "$folder" \
             --include='*.h' --include='*.cpp' --include='*.c' || true)
done
[ "$broken" -eq 0 ] && echo "floors: every include goes to a floor below"
exit "$broken"
