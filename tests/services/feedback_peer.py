"""A stand-in feedback database for the services tests, speaking the MongoDB wire protocol.

Usage: feedback_peer.py --port N [--user U --password P] [--always-duplicate] [--lose-acks K]

Answers the handshake and other commands by itself. Each insert prints one JSON line
{"db", "collection", "documents": [...], "keys": [[field names in order], ...]} to stdout and is
answered like a real server: {ok: 1, n} for new _ids, a duplicate-key write error (11000) for an
_id it has seen before. --always-duplicate answers every insert with that error; --lose-acks K
records the first K inserts but hangs up instead of answering, as a lost acknowledgement.
With --user, clients must pass SCRAM-SHA-256 first. Prints {"ready": port} once listening and
exits on SIGTERM.
"""
import argparse
import base64
import hashlib
import hmac
import json
import os
import signal
import sys
import threading

from bson.binary import Binary
from mockupdb import MockupDB

ITERATIONS = 4096
lock = threading.Lock()


def emit(record):
    with lock:
        sys.stdout.write(json.dumps(record, ensure_ascii=False) + "\n")
        sys.stdout.flush()


def scram_attributes(text):
    return dict(part.split("=", 1) for part in text.split(",") if "=" in part)


class Peer:
    def __init__(self, args):
        self.args = args
        self.seen_ids = set()
        self.lost_acks_left = args.lose_acks
        self.authenticated = set()   # client ports that passed SCRAM
        self.conversations = {}      # client port -> state of a SCRAM exchange

    def handle(self, request):
        name = (request.command_name or "").lower()
        if name in ("ismaster", "hello"):
            reply = {"ismaster": True, "isWritablePrimary": True, "helloOk": True,
                     "minWireVersion": 0, "maxWireVersion": 13,
                     "maxBsonObjectSize": 16777216, "maxMessageSizeBytes": 48000000,
                     "maxWriteBatchSize": 100000}
            if "saslSupportedMechs" in request.doc:
                reply["saslSupportedMechs"] = ["SCRAM-SHA-256"]
            return request.replies(reply)
        if name == "saslstart":
            return self.sasl_start(request)
        if name == "saslcontinue":
            return self.sasl_continue(request)
        if name == "insert":
            return self.insert(request)
        return request.replies({"ok": 1})

    def sasl_start(self, request):
        client_first = bytes(request.doc["payload"]).decode()
        bare = client_first.split(",", 2)[2]
        attrs = scram_attributes(bare)
        salt = os.urandom(28)  # what mongod uses for SHA-256; the driver checks it
        nonce = attrs["r"] + base64.b64encode(os.urandom(18)).decode()
        server_first = "r=%s,s=%s,i=%d" % (nonce, base64.b64encode(salt).decode(), ITERATIONS)
        self.conversations[request.client_port] = {
            "user": attrs.get("n"), "bare": bare, "server_first": server_first,
            "salt": salt, "nonce": nonce, "step": 1}
        return request.replies({"conversationId": 1, "done": False,
                                "payload": Binary(server_first.encode())})

    def sasl_continue(self, request):
        state = self.conversations.get(request.client_port)
        if state is None:
            return request.command_err(code=18, errmsg="Authentication failed.")
        if state["step"] == 2:
            self.authenticated.add(request.client_port)
            return request.replies({"conversationId": 1, "done": True, "payload": Binary(b"")})
        client_final = bytes(request.doc["payload"]).decode()
        without_proof, proof = client_final.rsplit(",p=", 1)
        auth_message = ",".join([state["bare"], state["server_first"], without_proof])
        salted = hashlib.pbkdf2_hmac("sha256", self.args.password.encode(), state["salt"], ITERATIONS)
        client_key = hmac.new(salted, b"Client Key", hashlib.sha256).digest()
        stored_key = hashlib.sha256(client_key).digest()
        signature = hmac.new(stored_key, auth_message.encode(), hashlib.sha256).digest()
        claimed = bytes(a ^ b for a, b in zip(base64.b64decode(proof), signature))
        nonce_ok = scram_attributes(without_proof).get("r") == state["nonce"]
        if state["user"] != self.args.user or not nonce_ok or hashlib.sha256(claimed).digest() != stored_key:
            del self.conversations[request.client_port]
            return request.command_err(code=18, errmsg="Authentication failed.")
        server_key = hmac.new(salted, b"Server Key", hashlib.sha256).digest()
        server_signature = hmac.new(server_key, auth_message.encode(), hashlib.sha256).digest()
        state["step"] = 2
        return request.replies({"conversationId": 1, "done": False,
                                "payload": Binary(b"v=" + base64.b64encode(server_signature))})

    def insert(self, request):
        if self.args.user and request.client_port not in self.authenticated:
            return request.command_err(code=13, errmsg="command insert requires authentication")
        documents = request.doc.get("documents", [])
        emit({"db": request.doc.get("$db"), "collection": request.doc.get("insert"),
              "documents": [{k: str(v) if k == "_id" else v for k, v in d.items()} for d in documents],
              "keys": [list(d.keys()) for d in documents]})
        with lock:
            if self.lost_acks_left > 0:
                self.lost_acks_left -= 1
                for d in documents:
                    self.seen_ids.add(str(d.get("_id")))
                return request.hangup()
            fresh = [d for d in documents if str(d.get("_id")) not in self.seen_ids]
            duplicate = self.args.always_duplicate or len(fresh) < len(documents)
            for d in fresh:
                self.seen_ids.add(str(d.get("_id")))
        if duplicate:
            return request.replies({"ok": 1, "n": 0, "writeErrors": [{
                "index": 0, "code": 11000,
                "errmsg": "E11000 duplicate key error collection: orvantdb.zeplara_opinions index: _id_"}]})
        return request.replies({"ok": 1, "n": len(documents)})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--user")
    parser.add_argument("--password", default="")
    parser.add_argument("--always-duplicate", action="store_true")
    parser.add_argument("--lose-acks", type=int, default=0)
    args = parser.parse_args()

    peer = Peer(args)
    server = MockupDB(port=args.port, request_timeout=int(1e6))
    server.autoresponds(peer.handle)
    port = server.run()
    signal.signal(signal.SIGTERM, lambda *unused: os._exit(0))
    emit({"ready": port})
    while True:
        signal.pause()


if __name__ == "__main__":
    main()
