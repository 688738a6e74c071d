#!/usr/bin/env python3
"""Loopback HTTPS server for the updater tests.

Makes a throw-away CA and a certificate for 127.0.0.1 in ROOT, serves ROOT/www, and
writes its port to ROOT/port once it listens. Special paths:
  /status/<code>        answers with that status and no body
  /redirect?to=<url>    302 to <url>
  /nolength/<file>      the file without Content-Length (body ends when the connection closes)
  /stall                promises 1000 bytes, sends 10, then stalls
  /gate/<file>          the file, held back after the headers until ROOT/gate-open exists
Every request path is appended to ROOT/requests.log. Ends when its parent process does.
"""
import argparse
import http.server
import os
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse


def make_certificates(root):
    def openssl(*args):
        subprocess.run(["openssl", *args], check=True, cwd=root,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=updater test CA",
            "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign")
    openssl("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1")
    with open(os.path.join(root, "server.ext"), "w") as f:
        f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nextendedKeyUsage=serverAuth\n")
    openssl("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
            "-out", "server.pem", "-days", "2", "-extfile", "server.ext")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"  # one request a connection; lets /nolength end by closing

    def log_message(self, fmt, *args):
        pass

    def do_GET(self):
        with open(os.path.join(self.server.root, "requests.log"), "a") as log:
            log.write(self.path + "\n")
        url = urllib.parse.urlsplit(self.path)
        path = url.path
        if path.startswith("/status/"):
            self.send_response(int(path[len("/status/"):]))
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif path == "/redirect":
            target = urllib.parse.parse_qs(url.query)["to"][0]
            self.send_response(302)
            self.send_header("Location", target)
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif path == "/stall":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"x" * 10)
            self.wfile.flush()
            time.sleep(30)
        elif path.startswith("/nolength/"):
            self.serve_file(path[len("/nolength"):], with_length=False)
        elif path.startswith("/gate/"):
            self.serve_file(path[len("/gate"):], with_length=True, gate=os.path.join(self.server.root, "gate-open"))
        else:
            self.serve_file(path, with_length=True)

    def serve_file(self, path, with_length, gate=None):
        www = os.path.realpath(os.path.join(self.server.root, "www"))
        file = os.path.realpath(os.path.join(www, path.lstrip("/")))
        if not file.startswith(www + os.sep) or not os.path.isfile(file):
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        with open(file, "rb") as f:
            data = f.read()
        self.send_response(200)
        if with_length:
            self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if gate:
            self.wfile.flush()
            deadline = time.monotonic() + 60
            while not os.path.exists(gate) and time.monotonic() < deadline:
                time.sleep(0.05)
        self.wfile.write(data)


def watch_parent(parent):
    while os.getppid() == parent:
        time.sleep(0.5)
    os._exit(0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    os.makedirs(os.path.join(root, "www"), exist_ok=True)
    make_certificates(root)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.root = root
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(root, "server.pem"), os.path.join(root, "server.key"))
    server.socket = context.wrap_socket(server.socket, server_side=True)

    threading.Thread(target=watch_parent, args=(os.getppid(),), daemon=True).start()
    with open(os.path.join(root, "port.tmp"), "w") as f:
        f.write(str(server.server_address[1]))
    os.rename(os.path.join(root, "port.tmp"), os.path.join(root, "port"))
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
