#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets from the development service's demo data
(each record and each list as the reply the client reads), the sample replies of the protocol
notes and the tests, and the ".env" form scripts/run.sh writes. Rerun after the demo data
changes; libFuzzer reads any file name, these are named for what they hold.
Usage: tests/fuzz/make_seeds.py"""
import json
import re
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
DATA = ROOT / "devservice" / "data"
CORPUS = ROOT / "tests" / "fuzz" / "corpus"

# Demo-data file -> the byte that picks its reader in record_fuzzer.
RECORD_FILES = {
    "users.json": "u", "user_details.json": "h", "majors.json": "m",
    "notifications.json": "n", "privacy_policies.json": "p", "terms_and_conditions.json": "t",
    "media.json": "j", "contributors.json": "c", "contributor_details.json": "f",
    "exams.json": "e", "exam_questions.json": "q", "exam_sessions.json": "s",
    "exam_submissions.json": "x", "exam_attempts.json": "a", "books/books.json": "b",
    "books/categories.json": "g", "books/bibliographies.json": "i", "books/pages.json": "k",
    "books/table_of_contents.json": "l", "books/read_sessions.json": "r",
}

READER_NAMES = {
    "a": "exam-attempt", "b": "book", "c": "contributor", "d": "device", "e": "exam",
    "f": "contributor-detail", "g": "book-category", "h": "user-detail", "i": "bibliography",
    "j": "media", "k": "book-content", "l": "table-of-content", "m": "major",
    "n": "notification", "o": "token", "p": "privacy-policy", "q": "exam-question",
    "r": "book-read-session", "s": "exam-session", "t": "term-and-condition", "u": "user",
    "v": "session", "w": "user-check-pass", "x": "exam-submission", "y": "question-category",
    "z": "user-bug-report",
}

TOKEN = {"type": "bearer", "name": "auth", "abilities": ["*"],
         "lastUsedAt": "2025-03-05T10:00:00.000Z", "expiresAt": None}
SESSION = {"userSessionId": "15", "userId": "42", "userSessionUuid": "9a1c-77",
           "deviceName": "DESKTOP-AB12", "deviceType": "Windows 11 Pro", "location": "127.0.0.1",
           "latitude": None, "longitude": None, "lastLoginAt": "2025-03-05T10:00:00.000Z",
           "createdAt": "2025-03-05T10:00:00.000Z", "updatedAt": "2025-03-05T10:00:00.000Z",
           "deletedAt": None}
EXTRA_RECORDS = {
    "d": [{"token": TOKEN, "sessions": [SESSION]}],
    "o": [TOKEN],
    "v": [SESSION, {"userSessionId": 16, "lastLoginAt": "2025-03-05T10:00:00+07:00"}],
    "w": [{"user_id": "42", "password": "********"}],
    "z": [{"user_id": "42", "report_text": "Halaman kosong", "feedback_status": "pending"}],
}

FAILURES = [
    {"message": "Device limit exceeded", "data": {"deviceLists": EXTRA_RECORDS["d"]}},
    {"message": "Invalid user credentials", "data": None},
    {"message": "Validation failure", "data": []},
    {"message": 404},
    {"message": {"email": ["required"]}},
    {"data": {"token": "dev-token-abcdef", "user": {"user_id": "42"}}},
]

ENV_FILES = {
    "run": "BASE_URL=http://127.0.0.1:8787/api/\nX_API_KEY=velora-dev-key\n"
           "STORAGE_URL=http://127.0.0.1:8787/\nIP_ECHO_URL=http://127.0.0.1:8787/ip\n",
    "quoted": "# comment\nexport BASE_URL=\"http://127.0.0.1:8787/api/\"\n"
              "X_API_KEY='velora dev key' # key\r\nSTORAGE_URL= http://x.id/ #trailing\n=\n",
}


def envelope(payload, message="OK"):
    return json.dumps({"message": message, "data": payload}, ensure_ascii=False).encode()


def write(target, name, content):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(content)


def write_dictionary():
    """JSON's tokens and every key a record reader looks up, for libFuzzer's -dict: the JSON
    parser is Qt's (not instrumented), so mutations find structure only through these."""
    keys = set()
    for source in (ROOT / "app" / "data" / "models").glob("*.cpp"):
        keys.update(re.findall(r'"([A-Za-z_][A-Za-z0-9_]*)"', source.read_text()))
    tokens = ["{", "}", "[", "]", ":", ",", '""', "null", "true", "false", "0", "-1", "1e400",
              "0.5", '"2025-03-05T20:00:00.000Z"', '"2025-03-05T20:00:00+07:00"', "\\u0000"]
    tokens += [f'"{key}":' for key in sorted(keys | {"data", "message"})]
    quoted = ['"' + token.replace("\\", "\\\\").replace('"', '\\"') + '"' for token in tokens]
    (ROOT / "tests" / "fuzz" / "json.dict").write_text("\n".join(quoted) + "\n")


def main():
    write_dictionary()
    records = {}
    for file, code in RECORD_FILES.items():
        records[code] = json.loads((DATA / file).read_text())
    records.update(EXTRA_RECORDS)
    records["y"] = [c for q in records["q"] for c in q.get("question_categories", [])][:4]

    for code, items in records.items():
        stem = READER_NAMES[code]
        write("record_fuzzer", f"{stem}-list", code.encode() + envelope(items))
        # A single record is also read as a list of one; keep the first few as their own seed.
        for index, item in enumerate(items[:3]):
            write("record_fuzzer", f"{stem}-{index}", code.encode() + envelope(item))
    write("record_fuzzer", "stored-user", b"U" + json.dumps(records["u"][0]).encode())
    # A table of contents nested as deep as the JSON parser allows: read by recursion.
    depth = 510
    deep = '{"content_value":"x","children":[' * depth + '{"content_value":"y"}' + "]}" * depth
    write("record_fuzzer", "table-of-content-deep", b'l{"data":' + deep.encode() + b"}")

    for index, failure in enumerate(FAILURES):
        write("reply_fuzzer", f"failure-{index}", json.dumps(failure).encode())
    for name, body in {"users": envelope(records["u"]), "contents": envelope(records["l"][:1]),
                       "too-deep": b"[" * 1100 + b"]" * 1100, "bare-string": b'"OK"', "bare-number": b" 42 ", "array": b'[1,"a",null]',
                       "empty": b"", "html": b"<html><body>502 Bad Gateway</body></html>"}.items():
        write("reply_fuzzer", name, body)

    for name, text in ENV_FILES.items():
        write("env_file_fuzzer", name, text.encode())

    texts = [p["content_value"] for p in records["k"][:6]]
    texts += [n["notification_body"] for n in records["n"]]
    texts += [p["privacy_text"] for p in records["p"]]
    texts += [t["term_text"] for t in records["t"]] + [t["condition_text"] for t in records["t"]]
    for index, html in enumerate(texts):
        write("html_parse_fuzzer", f"page-{index}", html.encode())

    for target in ("html_parse_fuzzer", "reply_fuzzer", "record_fuzzer", "env_file_fuzzer"):
        crashes = ROOT / "tests" / "fuzz" / "crashes" / target
        crashes.mkdir(parents=True, exist_ok=True)
        (crashes / ".gitkeep").touch()


if __name__ == "__main__":
    main()
