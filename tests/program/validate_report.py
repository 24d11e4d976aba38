#!/usr/bin/env python3
"""Validates reports (or --questions=json listings) against a schema with
jsonschema (Debian's python3-jsonschema): reads [[name, report], ...] as
JSON on standard input, writes {name: [error, ...]} as JSON on standard
output; exits 77 when jsonschema cannot be imported.

Usage: validate_report.py SCHEMA
"""

import json
import sys

try:
    import jsonschema
except ImportError:
    sys.exit(77)

with open(sys.argv[1], encoding="utf-8") as f:
    schema = json.load(f)
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)
errors = {name: [f"{list(e.path)}: {e.message}" for e in validator.iter_errors(report)]
          for name, report in json.load(sys.stdin)}
json.dump(errors, sys.stdout)
