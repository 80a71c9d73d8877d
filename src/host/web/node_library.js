// The program under Node: the machine's own file system at the same paths, Node's
// environment and working folder, the standard streams as raw bytes, and the signals that
// end or break the program. Input arrives as Node's events; each wakes the program's sleep.
mergeInto(LibraryManager.library, {
  $VotriNode__deps: ['$FS', '$ENV', '$NODEFS', '$ERRNO_CODES', '$VotriHost'],
  $VotriNode__postset:
      'addOnPreRun(VotriNode.start);' +
      'addOnPreMain(VotriNode.openStandardStreams);',
  $VotriNode: {
    input: [],
    inputEnded: false,
    endDelayMs: 25,

    start: function() {
      VotriNode.mountRealFolders();
      VotriNode.takeEnvironment();
      VotriNode.catchSignals();
      Module['onExit'] = function(status) { process.exit(status); };
    },

    // Every folder of the real root at its own path, so that a path means what it means
    // to the shell that started the program; /dev and /proc stay the engine's.
    mountRealFolders: function() {
      var fs = require('fs');
      fs.readdirSync('/').forEach(function(name) {
        if (name === 'dev' || name === 'proc') return;
        var path = '/' + name;
        var info = fs.lstatSync(path, {throwIfNoEntry: false});
        if (!info) return;
        if (info.isSymbolicLink()) {
          FS.symlink(fs.readlinkSync(path), path);
        } else if (info.isDirectory()) {
          if (!FS.analyzePath(path).exists) FS.mkdir(path);
          FS.mount(NODEFS, {root: path}, path);
        }
      });
      FS.symlink(require('path').resolve(process.argv[1]), '/proc/self/exe');
      FS.chdir(process.cwd());
    },

    takeEnvironment: function() {
      ['USER', 'LOGNAME', 'PATH', 'PWD', 'HOME', 'LANG', '_'].forEach(function(name) {
        ENV[name] = undefined;
      });
      Object.keys(process.env).forEach(function(name) { ENV[name] = process.env[name]; });
    },

    catchSignals: function() {
      // The numbers of the program's C library, which are Linux's.
      [['SIGINT', 2], ['SIGTERM', 15], ['SIGHUP', 1]].forEach(function(entry) {
        process.on(entry[0], function() {
          VotriHost.signals.push(entry[1]);
          VotriHost.wake();
        });
      });
    },

    // Descriptors 0, 1 and 2 become devices over Node's own: input taken as it arrives,
    // readable (to poll) while it has bytes or has ended; output written at once.
    openStandardStreams: function() {
      // The C library starts with a umask of its own; files are made as the process's says.
      _umask(process.umask());
      var major = 240;
      var stdin = FS.makedev(major, 0);
      FS.registerDevice(stdin, {
        read: VotriNode.readInput,
        poll: function() {
          return VotriNode.input.length || VotriNode.inputEnded ? {{{ cDefine('POLLIN') }}} : 0;
        },
      });
      FS.mkdev('/dev/votri-stdin', stdin);
      [1, 2].forEach(function(fd) {
        var device = FS.makedev(major, fd);
        FS.registerDevice(device, {
          write: function(stream, buffer, offset, length) {
            return VotriNode.writeOutput(fd, buffer, offset, length);
          },
        });
        FS.mkdev('/dev/votri-' + (fd === 1 ? 'stdout' : 'stderr'), device);
      });
      [0, 1, 2].forEach(function(fd) { if (FS.streams[fd]) FS.close(FS.streams[fd]); });
      FS.open('/dev/votri-stdin', {{{ cDefine('O_RDONLY') }}});
      FS.open('/dev/votri-stdout', {{{ cDefine('O_WRONLY') }}});
      FS.open('/dev/votri-stderr', {{{ cDefine('O_WRONLY') }}});

      process.stdin.on('data', function(bytes) {
        VotriNode.input.push(bytes);
        VotriHost.wake();
      });
      // A signal sent just before the input closed reaches Node's handlers a little after
      // the end, perhaps on another of its threads; the end waits a moment for it, so that
      // the signal comes first, as it does on Linux.
      var end = function() {
        setTimeout(function() {
          VotriNode.inputEnded = true;
          VotriHost.wake();
        }, VotriNode.endDelayMs);
      };
      process.stdin.on('end', end);
      process.stdin.on('error', end);
    },

    readInput: function(stream, buffer, offset, length) {
      var input = VotriNode.input;
      if (!input.length) {
        if (VotriNode.inputEnded) return 0;
        throw new FS.ErrnoError({{{ cDefine('EAGAIN') }}});
      }
      var taken = 0;
      while (input.length && taken < length) {
        var chunk = input[0];
        var n = Math.min(chunk.length, length - taken);
        for (var i = 0; i < n; i++) buffer[offset + taken + i] = chunk[i];
        taken += n;
        if (n === chunk.length) input.shift(); else input[0] = chunk.subarray(n);
      }
      return taken;
    },

    writeOutput: function(fd, buffer, offset, length) {
      var bytes = new Uint8Array(buffer.buffer, buffer.byteOffset + offset, length);
      for (;;) {
        try {
          return require('fs').writeSync(fd, bytes);
        } catch (e) {
          // An output Node made non-blocking takes the bytes a moment later.
          if (e.code === 'EAGAIN') continue;
          throw new FS.ErrnoError(ERRNO_CODES[e.code] || {{{ cDefine('EIO') }}});
        }
      }
    },
  },
});
