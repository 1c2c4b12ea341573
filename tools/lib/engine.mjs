// Engine processes and the two protocols (xboard, UCI), seen from the referee's side.
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { performance } from 'node:perf_hooks';
import fs from 'node:fs';
import path from 'node:path';

export const now = () => performance.now();

const HANDSHAKE_MS = 15000; // uciok / feature done=1 after done=0
const SYNC_MS = 10000; // pong / readyok
const FEATURE_WAIT_MS = 2000; // protocol: engines that send no done=1 get 2 s more
const QUIT_MS = 1000;

/** Raised when an engine fails outside a move: it died or stopped answering. */
export class EngineFault extends Error {
  constructor(kind, engine, detail) {
    super(`${engine.name}: ${detail}`);
    this.kind = kind; // 'crash' | 'hang' | 'rejected move'
    this.detail = detail;
  }
}

/** Every line and exit of every engine goes through one queue, so the referee
 *  reacts to whichever engine speaks (or dies) first. */
export class Hub {
  constructor() {
    this.queue = [];
    this.wake = null;
  }

  push(ev) {
    this.queue.push(ev);
    if (this.wake) this.wake();
  }

  /** Next event, or null once `deadline` (a now() value) has passed. */
  async next(deadline = Infinity) {
    for (;;) {
      if (this.queue.length) return this.queue.shift();
      const left = deadline - now();
      if (left <= 0) return null;
      await new Promise((resolve) => {
        const timer = Number.isFinite(left) ? setTimeout(resolve, Math.min(left + 1, 2 ** 31 - 1)) : null;
        this.wake = () => {
          clearTimeout(timer);
          resolve();
        };
      });
      this.wake = null;
    }
  }
}

/** Optional debugging log of every line sent and received. */
export class Log {
  constructor(file) {
    this.fd = file ? fs.openSync(file, 'w') : null;
    this.t0 = now();
  }

  write(who, dir, text) {
    if (this.fd === null) return;
    const t = ((now() - this.t0) / 1000).toFixed(3).padStart(9);
    fs.writeSync(this.fd, `${t} ${who}${dir} ${text}\n`);
  }

  close() {
    if (this.fd !== null) fs.closeSync(this.fd);
    this.fd = null;
  }
}

/** Finds an executable: paths with a slash are taken as they are, bare names are
 *  looked up in PATH and then in the games directories, where Debian puts engines. */
export function resolveCommand(word) {
  const isExec = (p) => {
    try {
      fs.accessSync(p, fs.constants.X_OK);
      return fs.statSync(p).isFile();
    } catch {
      return false;
    }
  };
  if (word.includes('/')) return isExec(path.resolve(word)) ? path.resolve(word) : null;
  const dirs = (process.env.PATH || '').split(':').filter(Boolean);
  for (const d of [...dirs, '/usr/games', '/usr/local/games']) {
    if (isExec(path.join(d, word))) return path.join(d, word);
  }
  return null;
}

/** A running engine process; its lines and its exit become Hub events. */
class EngineProcess {
  constructor(owner, argv, cwd) {
    const { slot, hub, log } = owner;
    this.owner = owner;
    this.alive = true;
    this.slot = slot;
    this.log = log;
    this.child = spawn(argv[0], argv.slice(1), { cwd, stdio: ['pipe', 'pipe', 'pipe'] });
    const died = (code, signal, err) => {
      if (!this.alive) return;
      this.alive = false;
      this.exit = { code, signal, err };
      log.write(slot, '#', `exited code=${code} signal=${signal}${err ? ' ' + err.message : ''}`);
      hub.push({ proc: this, kind: 'exit', t: now() });
    };
    this.child.stdin.on('error', () => {}); // a broken pipe shows up as the exit
    this.child.on('error', (err) => died(null, null, err));
    // 'close' rather than 'exit': it comes after the last line of output
    this.child.on('close', (code, signal) => died(code, signal));
    createInterface({ input: this.child.stdout, crlfDelay: Infinity }).on('line', (raw) => {
      const t = now();
      const text = raw.replace(/\r$/, '');
      log.write(slot, '<', text);
      hub.push({ proc: this, kind: 'line', text, t });
    });
    createInterface({ input: this.child.stderr, crlfDelay: Infinity }).on('line', (l) => log.write(slot, '!', l));
  }

  send(line) {
    if (!this.alive) return;
    this.log.write(this.slot, '>', line);
    this.child.stdin.write(line + '\n');
  }

  /** Ends the process at once; a deliberate kill is no crash, so it makes no exit event. */
  kill() {
    if (!this.alive) return;
    this.alive = false;
    this.exit = { signal: 'SIGKILL' };
    this.log.write(this.slot, '#', 'killed');
    this.child.kill('SIGKILL');
  }

  describeExit() {
    const e = this.exit || {};
    if (e.err) return e.err.message;
    return e.signal ? `killed by ${e.signal}` : `exit code ${e.code}`;
  }
}

/** What both protocols share: process lifetime, waiting for answers, clocks. */
class Engine {
  constructor(slot, { argv, name, options, cwd, hub, log, tc, chess960 = false, castling = null }) {
    Object.assign(this, { slot, argv, fixedName: name, options, cwd, hub, log, tc, chess960 });
    this.castlingChoice = castling;
    this.proc = null;
    this.name = name || path.basename(argv[0]);
    this.gamesInProcess = 0;
    this.backlog = [];
  }

  get alive() {
    return this.proc !== null && this.proc.alive;
  }

  get needsRestart() {
    return !this.alive;
  }

  send(line) {
    this.proc.send(line);
  }

  /** The castling notation: as asked for, else the usual one of the game and protocol. */
  chooseCastling(chess960Option) {
    this.castling = this.castlingChoice ?? (!this.chess960 ? 'king' : chess960Option ? 'rook' : 'san');
  }

  /** A ply as this engine writes moves. */
  textOf(ply) {
    return ply.text[this.castling];
  }

  spawnProcess() {
    this.proc = new EngineProcess(this, this.argv, this.cwd);
    this.gamesInProcess = 0;
    this.backlog = [];
  }

  kill() {
    if (this.proc) this.proc.kill();
  }

  /** Reads events until `match(msg)` holds for one of this engine's messages.
   *  Other engines' events still get their side effects (answers to features). */
  async waitFor(match, timeoutMs, what, seen = []) {
    const deadline = now() + timeoutMs;
    for (;;) {
      const ev = await this.hub.next(deadline);
      if (!ev) throw new EngineFault('hang', this, `no ${what} within ${timeoutMs / 1000} s`);
      const msg = ev.proc.owner.classify(ev);
      if (!msg) continue;
      if (ev.proc !== this.proc) {
        // the other engine's late claim, or its refusal of the last move
        if (msg.type === 'claim' || msg.type === 'rejected') ev.proc.owner.backlog.push(msg);
        continue;
      }
      if (msg.type === 'exit') throw new EngineFault('crash', this, `exited (${this.proc.describeExit()}) while waiting for ${what}`);
      if (match(msg)) return msg;
      seen.push(msg);
    }
  }

  /** Turns a Hub event into a message; null for events of a replaced process. */
  classify(ev) {
    if (ev.proc !== this.proc) return null;
    if (ev.kind === 'exit') return { type: 'exit' };
    return this.parseLine(ev.text);
  }

  async quit() {
    if (!this.alive) return;
    this.send('quit');
    const deadline = now() + QUIT_MS;
    while (this.proc.alive && now() < deadline) {
      const ev = await this.hub.next(deadline);
      if (ev) ev.proc.owner.classify(ev);
    }
    this.kill();
  }
}

const FEATURE_RE = /(\w+)=("[^"]*"|\S+)/g;

export class XboardEngine extends Engine {
  get needsRestart() {
    // reuse=0: the engine wants a fresh process for every game
    return !this.alive || (this.features.reuse === '0' && this.gamesInProcess > 0);
  }

  async start() {
    this.spawnProcess();
    this.features = {};
    this.pingCount = 0;
    this.send('xboard');
    this.send('protover 2');
    // The 2 s an engine without done=1 gets run from its last line, and the
    // first line may take longer: a loaded machine delays start-up.
    let deadline = now() + HANDSHAKE_MS;
    for (;;) {
      const ev = await this.hub.next(deadline);
      if (!ev) {
        if (this.features.done === '0') throw new EngineFault('hang', this, `sent done=0 but never done=1`);
        break; // protocol 1 engine, or one that does not send done
      }
      const msg = ev.proc.owner.classify(ev);
      if (!msg || ev.proc !== this.proc) continue;
      if (msg.type === 'exit') throw new EngineFault('crash', this, `exited at start-up (${this.proc.describeExit()})`);
      if (msg.type === 'feature' && msg.values.done === '1') break;
      deadline = now() + (this.features.done === '0' ? HANDSHAKE_MS : FEATURE_WAIT_MS);
    }
    if (!this.fixedName && this.features.myname) this.name = this.features.myname;
    for (const opt of this.options) this.send(`option ${opt}`);
    this.chooseCastling(false);
  }

  parseLine(text) {
    let m;
    if ((m = /^feature\s+(.*)$/.exec(text))) return this.answerFeatures(m[1]);
    if ((m = /^pong\s+(\d+)/.exec(text))) return { type: 'pong', n: Number(m[1]) };
    if ((m = /^move\s+(\S+)/.exec(text))) return { type: 'move', move: m[1] };
    // older engines
    if ((m = /^my move is\s*:?\s*(\S+)/i.exec(text))) return { type: 'move', move: m[1] };
    if ((m = /^\d+\s*\.\s*\.\.\.\s*(\S+)\s*$/.exec(text))) return { type: 'move', move: m[1] };
    if (/^resign\b/i.test(text)) return { type: 'resign' };
    if ((m = /^(1-0|0-1|1\/2-1\/2)(?:\s+\{([^}]*)\}?)?/.exec(text))) return { type: 'claim', result: m[1], comment: (m[2] || '').trim() };
    if (/^illegal move/i.test(text)) return { type: 'rejected', text, move: text.trim().split(/\s+/).pop() };
    return { type: 'other', text };
  }

  answerFeatures(rest) {
    const values = {};
    for (const [, key, raw] of rest.matchAll(FEATURE_RE)) {
      const value = raw.startsWith('"') ? raw.slice(1, -1) : raw;
      values[key] = value;
      this.features[key] = value;
      // accept only what the referee honours; it never sends signals, never uses SAN or colours
      const ok =
        ['usermove', 'ping', 'setboard', 'time', 'reuse', 'myname', 'variants', 'done'].includes(key) ||
        (['sigint', 'sigterm', 'san', 'colors'].includes(key) && value === '0');
      this.send(`${ok ? 'accepted' : 'rejected'} ${key}`);
    }
    return { type: 'feature', values };
  }

  /** Sends `ping` and waits for the matching pong; messages before it are returned. */
  async sync(timeoutMs = SYNC_MS) {
    const seen = [];
    if (this.features.ping !== '1') return seen;
    const n = ++this.pingCount;
    this.send(`ping ${n}`);
    await this.waitFor((msg) => msg.type === 'pong' && msg.n === n, timeoutMs, `pong ${n}`, seen);
    return seen;
  }

  moveCommand(lan) {
    return this.features.usermove === '1' ? `usermove ${lan}` : lan;
  }

  async newGame({ fen, setupMoves, isStart }) {
    this.gamesInProcess++;
    this.backlog = [];
    this.sentPlies = 0;
    this.lastSent = null;
    this.send('new');
    // an engine that names no Chess960 variant still gets its positions by setboard
    if (this.chess960 && (this.features.variants || '').split(',').includes('fischerandom')) this.send('variant fischerandom');
    this.send(`level 0 ${formatLevelBase(this.tc.baseMs)} ${+(this.tc.incMs / 1000).toFixed(3)}`);
    this.send('post');
    this.send('easy'); // no pondering: both engines share the machine
    this.send('force');
    this.forced = true;
    const fed = new Set();
    if (!isStart) {
      if (this.features.setboard === '1') {
        this.send(`setboard ${fen}`);
      } else {
        for (const ply of setupMoves) {
          fed.add(this.textOf(ply));
          this.send(this.moveCommand(this.textOf(ply)));
        }
      }
    }
    const seen = await this.sync();
    // only a refused move counts: some engines call every unknown command an illegal move
    const rejected = seen.find((msg) => msg.type === 'rejected' && fed.has(msg.move));
    if (rejected) throw new EngineFault('rejected move', this, `rejected the opening position: ${rejected.text}`);
  }

  canSetUp(opening) {
    return opening.isStart || this.features.setboard === '1' || opening.setupMoves !== null;
  }

  /** Starts the engine thinking; returns the time the clock starts. */
  requestMove({ moves, myMs, oppMs }) {
    const unsent = moves.slice(this.sentPlies).map((ply) => this.textOf(ply));
    this.sentPlies = moves.length;
    const clocks = () => {
      if (this.features.time === '0') return;
      this.send(`time ${Math.max(1, Math.floor(myMs / 10))}`);
      this.send(`otim ${Math.max(1, Math.floor(oppMs / 10))}`);
    };
    if (this.forced) {
      for (const lan of unsent) this.send(this.moveCommand((this.lastSent = lan)));
      clocks();
      this.send('go');
      this.forced = false;
    } else {
      // out of force mode the engine answers each move it gets, so there is exactly one
      clocks();
      this.send(this.moveCommand((this.lastSent = unsent[unsent.length - 1])));
    }
    return now();
  }

  /** Gives the engine the game's last move, in force mode: it is not to answer it. */
  tellMove(ply) {
    if (!this.alive) return;
    if (!this.forced) this.send('force');
    this.forced = true;
    this.sentPlies++;
    this.send(this.moveCommand((this.lastSent = this.textOf(ply))));
  }

  /** Tells the engine the game is over and drains its output; returns what it said. */
  async endGame(result, reason) {
    if (!this.alive) return [];
    this.send(`result ${result} {${reason.replace(/[{}]/g, '')}}`);
    this.send('force');
    this.forced = true;
    try {
      return await this.sync();
    } catch (e) {
      // unresponsive after the game: take a fresh process for the next one
      this.log.write(this.slot, '#', `${e.message}; restarting`);
      this.kill();
      return [];
    }
  }
}

/** "level" wants minutes, or minutes:seconds. */
function formatLevelBase(baseMs) {
  const secs = Math.max(1, Math.round(baseMs / 1000)); // whole seconds only; "time" has the exact clock
  const min = Math.floor(secs / 60);
  const sec = secs % 60;
  return sec ? `${min}:${String(sec).padStart(2, '0')}` : `${min}`;
}

export class UciEngine extends Engine {
  async start() {
    this.spawnProcess();
    this.searching = false;
    this.optionNames = new Set();
    this.send('uci');
    await this.waitFor((msg) => msg.type === 'uciok', HANDSHAKE_MS, 'uciok');
    const chess960Option = this.chess960 && this.optionNames.has('UCI_Chess960');
    if (chess960Option) this.send('setoption name UCI_Chess960 value true');
    this.chooseCastling(chess960Option);
    for (const opt of this.options) {
      const eq = opt.indexOf('=');
      this.send(eq < 0 ? `setoption name ${opt}` : `setoption name ${opt.slice(0, eq)} value ${opt.slice(eq + 1)}`);
    }
    await this.sync();
  }

  parseLine(text) {
    let m;
    if ((m = /^bestmove\s+(\S+)/.exec(text))) {
      this.searching = false;
      return { type: 'move', move: m[1] };
    }
    if (/^uciok\b/.test(text)) return { type: 'uciok' };
    if ((m = /^option\s+name\s+(.*?)\s+type\s/.exec(text))) this.optionNames.add(m[1]);
    if (/^readyok\b/.test(text)) return { type: 'readyok' };
    if ((m = /^id\s+name\s+(.*\S)/.exec(text)) && !this.fixedName) this.name = m[1];
    return { type: 'other', text };
  }

  async sync(timeoutMs = SYNC_MS) {
    const seen = [];
    this.send('isready');
    await this.waitFor((msg) => msg.type === 'readyok', timeoutMs, 'readyok', seen);
    return seen;
  }

  canSetUp() {
    return true;
  }

  async newGame({ fen, isStart }) {
    this.gamesInProcess++;
    this.backlog = [];
    this.position = isStart ? 'position startpos' : `position fen ${fen}`;
    this.send('ucinewgame');
    await this.sync();
  }

  requestMove({ moves, side, myMs, oppMs }) {
    const [w, b] = side === 'w' ? [myMs, oppMs] : [oppMs, myMs];
    const ms = (x) => Math.max(1, Math.floor(x));
    const inc = Math.round(this.tc.incMs);
    const line = moves.map((ply) => this.textOf(ply)).join(' ');
    this.send(moves.length ? `${this.position} moves ${line}` : this.position);
    this.send(`go wtime ${ms(w)} btime ${ms(b)} winc ${inc} binc ${inc}`);
    this.searching = true;
    return now();
  }

  tellMove() {} // UCI engines state no results

  async endGame() {
    if (!this.alive) return [];
    if (this.searching) this.send('stop');
    try {
      return await this.sync();
    } catch (e) {
      this.log.write(this.slot, '#', `${e.message}; restarting`);
      this.kill();
      return [];
    }
  }
}

export function createEngine(slot, proto, opts) {
  return proto === 'uci' ? new UciEngine(slot, opts) : new XboardEngine(slot, opts);
}
