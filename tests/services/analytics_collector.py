"""A stand-in analytics collector for the services tests.

Listens on a free loopback port, prints "PORT <n>" once, then one JSON line per POST it
receives ({"path", "contentType", "body"}) and answers 204. Stops on SIGTERM.
"""
import json
import sys
from http.server import BaseHTTPRequestHandler, HTTPServer


class Collector(BaseHTTPRequestHandler):
    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        raw = self.rfile.read(length)
        try:
            body = json.loads(raw.decode("utf-8"))
        except ValueError:
            body = {"unparsed": raw.decode("utf-8", "replace")}
        record = {"path": self.path, "contentType": self.headers.get("Content-Type"), "body": body}
        sys.stdout.write(json.dumps(record) + "\n")
        sys.stdout.flush()
        self.send_response(204)
        self.end_headers()

    def log_message(self, *args):
        pass


def main():
    server = HTTPServer(("127.0.0.1", 0), Collector)
    sys.stdout.write("PORT %d\n" % server.server_address[1])
    sys.stdout.flush()
    server.serve_forever()


if __name__ == "__main__":
    main()
