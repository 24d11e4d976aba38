#!/usr/bin/env bash
# Checks the manual page against the program it documents: the example
# answers file, run through the program, ends with the estimate the page
# shows, and every base expectancy in the page's table is the one the program
# starts from. Usage: doc/check_manual.sh PROGRAM MANUAL (the generated page).
set -euo pipefail
program=$(realpath "$1")
manual=$2

# The lines between the page's comment markers "NAME begins" and "NAME ends".
between() {
  sed -n "/^\.\\\\\" ---- $1 begins ----/,/^\.\\\\\" ---- $1 ends ----/p" "$manual" | sed '1d;$d'
}

# The example is a shell command that writes answers.txt: run in a scratch
# directory, with the page's \e (a backslash) as the shell reads it.
example=$(between "example answers" | sed 's/\\e/\\/g')
[ -n "$example" ] || { echo "no example answers in $manual"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$scratch" && sh -c "$example")
answers=$(wc -l <"$scratch/answers.txt")
expected=$(between "example estimate" | sed 's/^\\&//')
actual=$("$program" <"$scratch/answers.txt" | grep 'YOUR LIFE EXPECTANCY IS')
if [ "$actual" != "$expected" ]; then
  printf 'the example ends with\n%s\nnot, as the page says,\n%s\n' "$actual" "$expected"
  exit 1
fi
echo "example: $answers answers, the estimate the page shows"

# Three (age, men, women) groups a row under a heading row.
checked=0
while read -r -a row; do
  for group in 0 3 6; do
    [ -n "${row[group]:-}" ] || continue
    age=${row[group]}
    for sex in m f; do
      value=${row[group + 1]}
      [ "$sex" = f ] && value=${row[group + 2]}
      line=$(printf '%s\n%s\n' "$age" "$sex" | "$program" | grep '^Your base life expectancy is')
      if [ "$line" != "Your base life expectancy is $value years." ]; then
        echo "age $age, sex $sex: the page says $value, the program: $line"
        exit 1
      fi
      checked=$((checked + 1))
    done
  done
done < <(between "base table" | sed 1d)
[ "$checked" -eq 102 ] || { echo "the base table has $checked values, not 102"; exit 1; }
echo "base table: all $checked values are the program's"
