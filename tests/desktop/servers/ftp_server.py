#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""An FTP server for the upload tests, on 127.0.0.1 and a port of the system's choosing.

Serves ROOT to one user, on --port when given (a restart keeps its port). With --tls FOLDER it is an FTPS server (explicit TLS, required on the
control and the data connection) whose certificate is FOLDER/server.pem, made on the first start
and kept, so that a new folder gives the server a new certificate. Prints the port on the first
line of its output once it listens, then serves until it is killed.
"""

import argparse
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


class TlsDataHandler(TLS_DTPHandler):
    """pyftpdlib takes a data connection that has something to read before its transfer command
    for one the client has closed, and closes it. curl starts TLS on the data connection right
    after connecting, before the command: that connection waits for its command instead."""

    def readable(self):
        if not self._initialized and not self.receive:
            return self._ssl_accepting or self._ssl_want_read
        return super().readable()


def make_certificate(path):
    from cryptography.hazmat.primitives.asymmetric import ec
    from OpenSSL import crypto

    # An elliptic-curve key: made in a moment, where RSA takes a second.
    key = crypto.PKey.from_cryptography_key(ec.generate_private_key(ec.SECP256R1()))
    certificate = crypto.X509()
    certificate.get_subject().CN = "127.0.0.1"
    certificate.set_serial_number(int.from_bytes(os.urandom(8), "big"))
    certificate.gmtime_adj_notBefore(-60)
    certificate.gmtime_adj_notAfter(24 * 3600)
    certificate.set_issuer(certificate.get_subject())
    certificate.set_pubkey(key)
    certificate.sign(key, "sha256")
    with open(path, "wb") as pem:
        pem.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
        pem.write(crypto.dump_certificate(crypto.FILETYPE_PEM, certificate))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--port", type=int, default=0, help="0: a free one")
    parser.add_argument("--tls", metavar="FOLDER")
    parser.add_argument("--read-only", action="store_true", help="the user may list and read, not write")
    arguments = parser.parse_args()

    logging.basicConfig(level=logging.WARNING)
    authorizer = DummyAuthorizer()
    authorizer.add_user(
        arguments.user, arguments.password, arguments.root, perm="elr" if arguments.read_only else "elradfmw"
    )
    if arguments.tls:
        pem = os.path.join(arguments.tls, "server.pem")
        if not os.path.exists(pem):
            make_certificate(pem)
        handler = TLS_FTPHandler
        handler.certfile = pem
        handler.tls_control_required = True
        handler.tls_data_required = True
        handler.dtp_handler = TlsDataHandler
    else:
        handler = FTPHandler
    handler.authorizer = authorizer
    handler.auth_failed_timeout = 0  # a wrong password is answered at once, not after 3 s
    server = FTPServer(("127.0.0.1", arguments.port), handler)
    print(server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
