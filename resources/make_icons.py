# Draws the module's window icon as a PNG file: python3 resources/make_icons.py resources
# (the device list's row images are resources/devices.svg, rendered by the build)
import struct, zlib, sys, os
def png(path, w, h, px):
    raw = b''.join(b'\x00' + b''.join(bytes(px[y][x]) for x in range(w)) for y in range(h))
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)
T=(0,0,0,0); K=(40,40,48,255); G=(150,155,165,255); L=(215,220,228,255); W=(255,255,255,255)
B=(40,90,200,255); R=(200,50,40,255); Y=(235,185,40,255); N=(60,150,70,255)
def canvas(w,h): return [[T]*w for _ in range(h)]
def rect(c,x0,y0,x1,y1,col):
    for y in range(y0,y1+1):
        for x in range(x0,x1+1): c[y][x]=col
def box(c,x0,y0,x1,y1,fill,edge=K):
    rect(c,x0,y0,x1,y1,edge); rect(c,x0+1,y0+1,x1-1,y1-1,fill)
out=sys.argv[1]
ic=canvas(32,32)
box(ic,2,9,29,19,B); rect(ic,5,20,26,23,W); rect(ic,5,20,26,20,L); rect(ic,4,20,4,30,K); rect(ic,27,20,27,30,K)
rect(ic,20,12,25,14,Y); rect(ic,6,12,14,13,W)
rect(ic,8,3,23,8,W); rect(ic,8,3,23,3,K); rect(ic,8,3,8,8,K); rect(ic,23,3,23,8,K)
png(os.path.join(out,'outrig.png'),32,32,ic)
