#!/usr/bin/env python3
"""A stand-in for the maker's web service, for the web client's tests.

Listens on 127.0.0.1 at a free port, prints "port N" on its standard output once it accepts
connections, and ends when its standard input closes (so it never outlives the test) or on
SIGTERM.

The service's own side:
  GET  /comTolvaneApi/composite/Data/dezizavure_version.xml  the version document, as set through
       PUT /_control/version (JSON):
         {"mode": "document", "version": "1.0.3"}  a well-formed document publishing that version
         {"mode": "raw", "body": "..."}             the text as it is, as XML
         {"mode": "not-found"}                      an HTML error page with status 404
         {"mode": "not-utf8"}                       a document whose bytes are not UTF-8
         {"mode": "silent"}                         no reply ever; waits until the client leaves
         {"mode": "cut"}                            announces a longer body, then closes mid-body
  POST /comTolvaneApi/composite/app.php/DeziZavure           the feedback; answers a small
       document with "status" and "msg"

Any other POST is recorded and answered the same way. Every request is recorded; the multipart
body of a POST is parsed by Python's own email parser, an independent reader of the format.
Helpers for the HTTP client's tests, which may use any address:
  GET /echo                    200 with the text "echo"
  GET /page-missing            404 with an HTML page
  GET /silent                  no reply ever
  GET /headers-then-silence    the status line and headers of a 5-byte body, then nothing
  GET /cut                     like the "cut" version mode
Control: GET /_control/state gives {"requests": [...], "posts": [...], "disconnects": n}, where
a disconnect is a client that went away while a silent reply was pending.
"""

import base64
import email.parser
import email.policy
import http.server
import json
import os
import select
import sys
import threading

VERSION_PATH = "/comTolvaneApi/composite/Data/dezizavure_version.xml"
FEEDBACK_PATH = "/comTolvaneApi/composite/app.php/DeziZavure"
FEEDBACK_REPLY = (b'<?xml version="1.0" encoding="UTF-8"?>\n'
                  b"<root><status>1</status><msg>received</msg></root>\n")
MISSING_PAGE = (b"<!DOCTYPE html>\n<html><head><title>404 Not Found</title></head>"
                b"<body><h1>Not Found</h1><p>The requested URL was not found.</p></body></html>\n")
NOT_UTF8_DOCUMENT = (b'<?xml version="1.0" encoding="ISO-8859-1"?>\n'
                     b"<root><msg>Mise \xe0 jour</msg><version>1.0.3</version></root>\n")
# How long a silent reply waits for its client at most, so that no thread lingers forever.
SILENCE_LIMIT_SECONDS = 120


def version_document(version):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<root><status>0</status>'
            "<msg>ok</msg><version>%s</version></root>\n" % version).encode("utf-8")


class State:
    def __init__(self):
        self.lock = threading.Lock()
        self.version_reply = {"mode": "document", "version": "1.0.3"}
        self.requests = []
        self.posts = []
        self.disconnects = 0

    def snapshot(self):
        with self.lock:
            return {"requests": list(self.requests), "posts": list(self.posts),
                    "disconnects": self.disconnects}


STATE = State()


def encoded(data):
    return base64.b64encode(data).decode("ascii")


def parse_multipart(content_type, body):
    """The parts of a multipart/form-data body, as Python's email parser reads them."""
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
        b"Content-Type: " + content_type.encode("latin-1") + b"\r\n\r\n" + body)
    if not message.is_multipart():
        return None
    parts = []
    for part in message.iter_parts():
        data = part.get_payload(decode=True) or b""
        record = {
            "name": part.get_param("name", header="content-disposition"),
            "filename": part.get_filename(),
            "content_type": part.get("Content-Type"),
            "header_count": len(part.keys()),
            "data": encoded(data),
        }
        try:
            record["text"] = data.decode("utf-8")
        except UnicodeDecodeError:
            pass
        parts.append(record)
    return parts


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = "MakerService/1.0"

    def log_message(self, format, *args):
        pass

    def reply(self, status, body, content_type="text/xml; charset=utf-8"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def reply_json(self, value):
        self.reply(200, json.dumps(value).encode("utf-8"), "application/json")

    def wait_for_client_to_leave(self):
        self.wfile.flush()
        readable, _, _ = select.select([self.connection], [], [], SILENCE_LIMIT_SECONDS)
        if readable and not self.connection.recv(1):
            with STATE.lock:
                STATE.disconnects += 1
        self.close_connection = True

    def cut_reply(self):
        self.send_response(200)
        self.send_header("Content-Type", "text/xml")
        self.send_header("Content-Length", "1000")
        self.end_headers()
        self.wfile.write(b"<root><version>1.0")
        self.wfile.flush()
        self.close_connection = True

    def record(self, body=b""):
        with STATE.lock:
            STATE.requests.append({"method": self.command, "path": self.path,
                                   "headers": dict(self.headers.items()),
                                   "body": encoded(body)})

    def do_GET(self):
        if self.path == "/_control/state":
            return self.reply_json(STATE.snapshot())
        self.record()
        if self.path == VERSION_PATH:
            return self.serve_version()
        if self.path == "/echo":
            return self.reply(200, b"echo", "text/plain")
        if self.path == "/page-missing":
            return self.reply(404, MISSING_PAGE, "text/html")
        if self.path == "/silent":
            return self.wait_for_client_to_leave()
        if self.path == "/headers-then-silence":
            self.send_response(200)
            self.send_header("Content-Length", "5")
            self.end_headers()
            return self.wait_for_client_to_leave()
        if self.path == "/cut":
            return self.cut_reply()
        return self.reply(404, MISSING_PAGE, "text/html")

    def serve_version(self):
        with STATE.lock:
            reply = dict(STATE.version_reply)
        mode = reply.get("mode")
        if mode == "document":
            return self.reply(200, version_document(reply.get("version", "")))
        if mode == "raw":
            return self.reply(200, reply.get("body", "").encode("utf-8"))
        if mode == "not-found":
            return self.reply(404, MISSING_PAGE, "text/html")
        if mode == "not-utf8":
            return self.reply(200, NOT_UTF8_DOCUMENT, "text/xml; charset=iso-8859-1")
        if mode == "silent":
            return self.wait_for_client_to_leave()
        if mode == "cut":
            return self.cut_reply()
        return self.reply(500, b"unknown version mode", "text/plain")

    def read_body(self):
        length = int(self.headers.get("Content-Length", "0"))
        return self.rfile.read(length) if length > 0 else b""

    def do_PUT(self):
        body = self.read_body()
        if self.path != "/_control/version":
            return self.reply(404, MISSING_PAGE, "text/html")
        with STATE.lock:
            STATE.version_reply = json.loads(body.decode("utf-8"))
        return self.reply_json({"ok": True})

    def do_POST(self):
        body = self.read_body()
        self.record(body)
        content_type = self.headers.get("Content-Type", "")
        with STATE.lock:
            STATE.posts.append({
                "path": self.path,
                "content_type": content_type,
                "content_length": self.headers.get("Content-Length"),
                "body_size": len(body),
                "parts": parse_multipart(content_type, body),
            })
        return self.reply(200, FEEDBACK_REPLY)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


def end_when_stdin_closes():
    while sys.stdin.buffer.read(4096):
        pass
    os._exit(0)


def main():
    server = Server(("127.0.0.1", 0), Handler)
    threading.Thread(target=end_when_stdin_closes, daemon=True).start()
    print("port %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
