#!/usr/bin/python3
"""Adds the rows of other result files (nkr_bench's JSON) to one, so that one table shows
them: join_results.py INTO [--suffix KEY_SUFFIX --name NAME_SUFFIX] FROM...

With --suffix, each added row's key gets KEY_SUFFIX and its name NAME_SUFFIX (the rows
of a run on another library keep apart from the rows of the same operations)."""

import argparse
import json


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("into")
    parser.add_argument("sources", nargs="+")
    parser.add_argument("--suffix", default="")
    parser.add_argument("--name", default="")
    args = parser.parse_args()
    with open(args.into) as into:
        joined = json.load(into)
    added = []
    for source in args.sources:
        with open(source) as rows:
            for row in json.load(rows)["results"]:
                row["key"] = row.get("key", row["operation"]) + args.suffix
                row["operation"] += args.name
                added.append(row)
    keys = {row["key"] for row in added}
    joined["results"] = [r for r in joined["results"] if r.get("key") not in keys] + added
    with open(args.into, "w") as out:
        json.dump(joined, out, indent=1)


if __name__ == "__main__":
    main()
