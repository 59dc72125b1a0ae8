"""A small FTP-over-TLS server for the web-access tests: one user, one folder, TLS required on the
control and the data connections, listening on 127.0.0.1 only.

Writes its port to --port-file once listening and ends by itself when its parent process goes away or
its lifetime runs out.
"""
import argparse
import logging
import os
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


class DataHandler(TLS_DTPHandler):
    """Lets a client finish the TLS handshake of a data connection before it sends the transfer command
    (as libcurl does); the stock handler takes that early traffic for a disconnect and closes."""

    def readable(self):
        if self._ssl_accepting or self._ssl_want_read:
            return True
        if not self.receive and not self._initialized:
            return False
        return super().readable()


def watch(parent, deadline):
    while True:
        if os.getppid() != parent or time.time() > deadline:
            os._exit(0)
        time.sleep(0.5)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--cert", required=True)
    ap.add_argument("--key", required=True)
    ap.add_argument("--port-file", required=True)
    ap.add_argument("--user", required=True)
    ap.add_argument("--password", required=True)
    ap.add_argument("--lifetime", type=float, default=900)
    ap.add_argument("--plain", action="store_true", help="no TLS at all (to show that clients refuse it)")
    a = ap.parse_args()
    logging.basicConfig(level=logging.WARNING)
    logging.getLogger("pyftpdlib").setLevel(logging.WARNING)

    authorizer = DummyAuthorizer()
    authorizer.add_user(a.user, a.password, a.root, perm="elradfmwMT")

    class Handler(FTPHandler if a.plain else TLS_FTPHandler):
        pass

    Handler.authorizer = authorizer
    if not a.plain:
        Handler.dtp_handler = DataHandler
        Handler.certfile = a.cert
        Handler.keyfile = a.key
    if not a.plain:
        Handler.tls_control_required = True
        Handler.tls_data_required = True
    Handler.banner = "test server ready"
    Handler.auth_failed_timeout = 0.1

    server = FTPServer(("127.0.0.1", 0), Handler)
    tmp = a.port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(server.address[1]))
    os.replace(tmp, a.port_file)

    threading.Thread(target=watch, args=(os.getppid(), time.time() + a.lifetime), daemon=True).start()
    server.serve_forever(timeout=0.5)


if __name__ == "__main__":
    main()
