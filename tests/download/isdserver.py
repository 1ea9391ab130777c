#!/usr/bin/env python3
"""A small HTTP server on 127.0.0.1 for the download tests and benchmark.

isdserver.py ROOT RULES LOG: serves the files under ROOT (NOAA's layout,
YEAR/USAF-WBAN-YEAR.gz) on a free port and prints "PORT n" once it listens.
RULES is a JSON file mapping a request path to a list of answers, used one per
request in order; when a path's list is used up (or it has none) the file is
served, or 404. Answers:
  "file"          the file (404 when absent; 304 when not modified since
                  the request's If-Modified-Since)
  "status:N"      an empty answer with status N
  "stall"         the headers and a few bytes of the file, then nothing
  "truncate"      the headers of the whole file, half of it, then the end
  "slow"          the file in 512-byte pieces, 20 ms apart
  "redirect:URL"  302 to URL ("{base}" in it is this server's address)
Every request is appended to LOG as "PATH IN-FLIGHT" (requests being answered
at that moment, this one included).
"""
import email.utils
import http.server
import json
import os
import sys
import threading
import time

root, rules_path, log_path = sys.argv[1:4]
rules = {}
if os.path.exists(rules_path):
    with open(rules_path) as f:
        rules = json.load(f)
lock = threading.Lock()
in_flight = 0


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_empty(self, status, headers=()):
        self.send_response(status)
        for k, v in headers:
            self.send_header(k, v)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_GET(self):
        global in_flight
        with lock:
            in_flight += 1
            with open(log_path, "a") as log:
                log.write(f"{self.path} {in_flight}\n")
            answers = rules.get(self.path, [])
            answer = answers.pop(0) if answers else "file"
        try:
            self.answer(answer)
        finally:
            with lock:
                in_flight -= 1

    def answer(self, answer):
        if answer.startswith("status:"):
            return self.send_empty(int(answer[7:]))
        if answer.startswith("redirect:"):
            own = f"http://127.0.0.1:{self.server.server_address[1]}"
            return self.send_empty(302, [("Location", answer[9:].replace("{base}", own))])
        file = os.path.join(root, self.path.lstrip("/"))
        if ".." in self.path or not os.path.isfile(file):
            return self.send_empty(404)
        mtime = int(os.path.getmtime(file))
        since = self.headers.get("If-Modified-Since")
        if since and answer == "file" and mtime <= email.utils.parsedate_to_datetime(since).timestamp():
            return self.send_empty(304)
        with open(file, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Last-Modified", email.utils.formatdate(mtime, usegmt=True))
        self.send_header("Content-Type", "application/gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if answer == "stall":
            self.wfile.write(body[:10])
            self.wfile.flush()
            time.sleep(60)
        elif answer == "truncate":
            self.wfile.write(body[: len(body) // 2])
            self.close_connection = True
        elif answer == "slow":
            for i in range(0, len(body), 512):
                self.wfile.write(body[i:i + 512])
                self.wfile.flush()
                time.sleep(0.02)
        else:
            self.wfile.write(body)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(f"PORT {server.server_address[1]}", flush=True)
server.serve_forever()
