#!/bin/bash
# The headless libraries hand results back (common/Result.h); only widgets
# and command units show them or ask the user.  Fails, naming each line,
# when a headless source reaches the prompt seam or a Qt dialog.
# Usage: check_headless_never_asks.sh <source folder>
set -u
src=${1:?source folder}
folders=(midi music vad editor common)
pattern='InformBox|AskYesNo|ShowResult|Prompt\(\)|SetPrompt|common/(Scripted)?Prompt\.h|platform/QtPrompt|QMessageBox|QInputDialog|QFileDialog'

for folder in "${folders[@]}"; do
  if [ ! -d "$src/$folder" ]; then
    echo "missing headless folder: $src/$folder" >&2
    exit 2
  fi
done

# The prompt seam itself lives in common; comment lines only talk about it.
hits=$(cd "$src" && grep -rnE --include='*.cpp' --include='*.h' --exclude-dir=widgets "$pattern" "${folders[@]}" |
  grep -vE '^common/(Prompt|ScriptedPrompt)\.(h|cpp):' |
  grep -vE '^[^:]+:[0-9]+:[[:space:]]*//')
if [ -n "$hits" ]; then
  echo "headless code must return a TResult instead of asking or showing:" >&2
  echo "$hits" >&2
  exit 1
fi
echo "no headless source asks the user"
