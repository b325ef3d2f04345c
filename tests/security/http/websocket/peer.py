# A WebSocket server on loopback for the client's tests: it echoes every message, and answers
# "close N" by closing with status N. After a close it prints the status that the client sent back.
# On a path that ends in /greet it first sends "welcome".
# Arguments: port [certificate key].
import asyncio
import ssl
import sys

import websockets


async def handler(ws, path=None):
    if ws.path.endswith("/greet"):
        await ws.send("welcome")
    async for message in ws:
        if isinstance(message, str) and message.startswith("close "):
            await ws.close(int(message[6:]), "done")
            print("closed", ws.close_code, flush=True)
            return
        await ws.send(message)


async def main():
    context = None
    if len(sys.argv) > 3:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[2], sys.argv[3])
    async with websockets.serve(handler, "127.0.0.1", int(sys.argv[1]), ssl=context,
                                max_size=None, compression=None, ping_interval=None):
        print("ready", flush=True)
        await asyncio.Future()


asyncio.run(main())
