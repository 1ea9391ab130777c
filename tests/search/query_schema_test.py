#!/usr/bin/env python3
"""aerolune-query's JSON against its schema (tools/query/station.schema.json).

Every station of one region file is printed with --format json, in SI (no
--units) and in IP, and each document is validated with the packaged
jsonschema validator; so is one "nearest" answer, which adds a distance.
Two broken documents must fail, so that a schema that accepts anything
cannot pass.

Usage: query_schema_test.py QUERY SCHEMA DATA_DIR REGION
"""
import json
import subprocess
import sys

import jsonschema


def station(query, data_dir, args):
    out = subprocess.run([query, "--data", data_dir, "--format", "json"] + args,
                         capture_output=True, check=True)
    return json.loads(out.stdout.decode("utf-8"))


def main():
    query, schema_file, data_dir, region = sys.argv[1:5]
    with open(schema_file, encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)

    with open(f"{data_dir}/Data/region{region}.csv", encoding="latin-1", newline="") as f:
        rows = [line for line in f.read().split("\r\n") if line.strip()]
    faults = []
    docs = 0
    for row in rows:
        wmo = row.split(",")[4]
        for units in ([], ["--units", "ip"]):
            doc = station(query, data_dir, units + ["wmo", wmo])
            docs += 1
            if doc["WMONumber"] != wmo:
                faults.append(f"wmo {wmo}: got station {doc['WMONumber']}")
            faults += [f"wmo {wmo} {units}: {e.message} at {list(e.path)}"
                       for e in validator.iter_errors(doc)]
    nearest = station(query, data_dir, ["--units", "ip", "nearest", "10", "10"])
    faults += [f"nearest: {e.message}" for e in validator.iter_errors(nearest)]

    broken = [dict(nearest), dict(nearest)]
    del broken[0]["values"]
    broken[1]["values"] = nearest["values"][:-1]
    for b in broken:
        if validator.is_valid(b):
            faults.append("the schema accepts a document it should refuse")

    for f in faults:
        print(f)
    print(f"{docs + 1} documents of {len(rows)} stations checked, {len(faults)} faults")
    return 1 if faults or not rows else 0


if __name__ == "__main__":
    sys.exit(main())
