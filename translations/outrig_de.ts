<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CAboutDialog</name>
    <message>
        <source>About Tovrin</source>
        <translation>Über Tovrin</translation>
    </message>
    <message>
        <source>Tovrin Version %1</source>
        <translation>Tovrin Version %1</translation>
    </message>
    <message>
        <source>Device setup of the output spooler</source>
        <translation>Geräteeinrichtung des Ausgabe-Spoolers</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CAddPlot</name>
    <message>
        <source>Ne&amp;xt &gt;</source>
        <translation>&amp;Weiter &gt;</translation>
    </message>
</context>
<context>
    <name>CAddPlotPage</name>
    <message>
        <source>Add Plotter</source>
        <translation>Plotter hinzufügen</translation>
    </message>
    <message>
        <source>This wizard helps you install your plotter or connect to a network plotter. This plotter will be managed by:</source>
        <translation>Dieser Assistent hilft Ihnen, Ihren Plotter einzurichten oder eine Verbindung zu einem Netzwerkplotter herzustellen. Dieser Plotter wird verwaltet von:</translation>
    </message>
    <message>
        <source>&amp;My Computer</source>
        <translation>&amp;Mein Computer</translation>
    </message>
    <message>
        <source>The plotter is connected to a port in my computer. All communiction settings will be done from this computer only.</source>
        <translation>Der Plotter ist an einen Anschluss meines Computers angeschlossen. Alle Kommunikationseinstellungen werden nur an diesem Computer vorgenommen.</translation>
    </message>
    <message>
        <source>&amp;Network Computer</source>
        <translation>&amp;Netzwerkcomputer</translation>
    </message>
    <message>
        <source>Connect to a plotter which is attached to another computer. All communiction settings will be handled from the remote computer.</source>
        <translation>Mit einem Plotter verbinden, der an einen anderen Computer angeschlossen ist. Alle Kommunikationseinstellungen werden am entfernten Computer vorgenommen.</translation>
    </message>
</context>
<context>
    <name>CCommunicate</name>
    <message>
        <source>Communication Setting</source>
        <translation>Kommunikationseinstellung</translation>
    </message>
    <message>
        <source>R&amp;efresh</source>
        <translation>&amp;Aktualisieren</translation>
    </message>
    <message>
        <source>Data Bits</source>
        <translation>Datenbits</translation>
    </message>
    <message>
        <source>Stop Bits</source>
        <translation>Stoppbits</translation>
    </message>
    <message>
        <source>Communication Parameters</source>
        <translation>Kommunikationsparameter</translation>
    </message>
    <message>
        <source>DTR &amp;Signal</source>
        <translation>DTR-&amp;Signal</translation>
    </message>
    <message>
        <source>&amp;RTS Signal</source>
        <translation>&amp;RTS-Signal</translation>
    </message>
    <message>
        <source>Communication Protocol</source>
        <translation>Kommunikationsprotokoll</translation>
    </message>
    <message>
        <source>Nesting Job</source>
        <translation>Nesting-Auftrag</translation>
    </message>
</context>
<context>
    <name>CNesting</name>
    <message>
        <source>Nesting Job Properties</source>
        <translation>Eigenschaften des Nesting-Auftrags</translation>
    </message>
    <message>
        <source>Nesting &amp;Algorithm:</source>
        <translation>Nesting-&amp;Algorithmus:</translation>
    </message>
    <message>
        <source>Nesting &amp;Time:</source>
        <translation>Nesting-&amp;Zeit:</translation>
    </message>
    <message>
        <source>&amp;Marker File Type:</source>
        <translation>&amp;Markerdateityp:</translation>
    </message>
</context>
<context>
    <name>CNetConnect</name>
    <message>
        <source>Net Work Plotter</source>
        <translation>Netzwerkplotter</translation>
    </message>
    <message>
        <source>Select the network plotter you wish to connect to:</source>
        <translation>Wählen Sie den Netzwerkplotter, mit dem Sie sich verbinden möchten:</translation>
    </message>
    <message>
        <source>&amp;Enter the remote computer name:</source>
        <translation>Namen des entfernten Computers &amp;eingeben:</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>&amp;Network Plotter:</source>
        <translation>&amp;Netzwerkplotter:</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Beschreibung:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Anschluss:</translation>
    </message>
</context>
<context>
    <name>CPlotName</name>
    <message>
        <source>Local Plotter Setting</source>
        <translation>Einstellung des lokalen Plotters</translation>
    </message>
    <message>
        <source>&amp;Shared Plotter</source>
        <translation>&amp;Freigegebener Plotter</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Durchsuchen...</translation>
    </message>
</context>
<context>
    <name>CTarnwickDialog</name>
    <message>
        <source>Tovrin Dialog Box</source>
        <translation>Tovrin-Dialogfeld</translation>
    </message>
    <message>
        <source>&amp;Installed Devices:</source>
        <translation>&amp;Installierte Geräte:</translation>
    </message>
    <message>
        <source>Queue</source>
        <translation>Warteschlange</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>&amp;Hinzufügen...</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Properties...</source>
        <translation>&amp;Eigenschaften...</translation>
    </message>
    <message>
        <source>&amp;Set Default...</source>
        <translation>&amp;Als Standard...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Default Plotter:</source>
        <translation>Standardplotter:</translation>
    </message>
    <message>
        <source>My Queue</source>
        <translation>Meine Warteschlange</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>Device named %s already exists. Please type another name.</source>
        <translation>Ein Gerät namens %s ist bereits vorhanden. Bitte geben Sie einen anderen Namen ein.</translation>
    </message>
    <message>
        <source>Queue Name</source>
        <translation>Name der Warteschlange</translation>
    </message>
    <message>
        <source>%s 
Folder doesn&apos;t exist. Do you want to create it?</source>
        <translation>%s 
Der Ordner ist nicht vorhanden. Möchten Sie ihn anlegen?</translation>
    </message>
    <message>
        <source>Queue Folder</source>
        <translation>Warteschlangenordner</translation>
    </message>
    <message>
        <source>Please define a queue folder.</source>
        <translation>Bitte legen Sie einen Warteschlangenordner fest.</translation>
    </message>
    <message>
        <source>Please define a share name.</source>
        <translation>Bitte legen Sie einen Freigabenamen fest.</translation>
    </message>
    <message>
        <source>Device already shared as %s.</source>
        <translation>Das Gerät ist bereits als %s freigegeben.</translation>
    </message>
    <message>
        <source>Choose Folder</source>
        <translation>Ordner wählen</translation>
    </message>
    <message>
        <source>The name %s  is already used. Please enter a defferent name</source>
        <translation>Der Name %s wird bereits verwendet. Bitte geben Sie einen anderen Namen ein.</translation>
    </message>
    <message>
        <source>Failed to create folder: %s.
Check protection and free disk space.</source>
        <translation>Der Ordner konnte nicht angelegt werden: %s.
Prüfen Sie die Zugriffsrechte und den freien Speicherplatz.</translation>
    </message>
    <message>
        <source>Default Printer:</source>
        <translation>Standarddrucker:</translation>
    </message>
    <message>
        <source>This wizard helps you install your plotter or connect to a network 
plotter.This plotter will be managed by:</source>
        <translation>Dieser Assistent hilft Ihnen, Ihren Plotter einzurichten oder eine Verbindung zu einem
Netzwerkplotter herzustellen. Dieser Plotter wird verwaltet von:</translation>
    </message>
    <message>
        <source>Queue</source>
        <translation>Warteschlange</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>This wizard helps you install your printer or connect to a network
printer.This printer will be managed by:</source>
        <translation>Dieser Assistent hilft Ihnen, Ihren Drucker einzurichten oder eine Verbindung zu einem
Netzwerkdrucker herzustellen. Dieser Drucker wird verwaltet von:</translation>
    </message>
    <message>
        <source>The plotter is connected to a port in my computer. All 
communiction settings will be done from this computer only.</source>
        <translation>Der Plotter ist an einen Anschluss meines Computers angeschlossen. Alle
Kommunikationseinstellungen werden nur an diesem Computer vorgenommen.</translation>
    </message>
    <message>
        <source>The printer is connected to a port in my computer. All 
communiction settings will be done from this computer only.</source>
        <translation>Der Drucker ist an einen Anschluss meines Computers angeschlossen. Alle
Kommunikationseinstellungen werden nur an diesem Computer vorgenommen.</translation>
    </message>
    <message>
        <source>Connect to a plotter which is attached to another computer. All 
communiction settings will be handled from the remote computer.</source>
        <translation>Mit einem Plotter verbinden, der an einen anderen Computer angeschlossen ist. Alle
Kommunikationseinstellungen werden am entfernten Computer vorgenommen.</translation>
    </message>
    <message>
        <source>Connect to a printer which is attached to another computer. All 
communiction settings will be handled from the remote computer.</source>
        <translation>Mit einem Drucker verbinden, der an einen anderen Computer angeschlossen ist. Alle
Kommunikationseinstellungen werden am entfernten Computer vorgenommen.</translation>
    </message>
    <message>
        <source>
Please assign a name to this plotter:</source>
        <translation>
Bitte geben Sie diesem Plotter einen Namen:</translation>
    </message>
    <message>
        <source>Please assign a logical name to this printer. The logical
name will appear in your setup dialog for printing.</source>
        <translation>Bitte geben Sie diesem Drucker einen logischen Namen. Der logische
Name erscheint in Ihrem Dialog zur Druckeinrichtung.</translation>
    </message>
    <message>
        <source>&amp;Plotter Name:</source>
        <translation>&amp;Plottername:</translation>
    </message>
    <message>
        <source>&amp;Queue Name:</source>
        <translation>Name der &amp;Warteschlange:</translation>
    </message>
    <message>
        <source>Define the location of this plotter&apos;s queue. Plotting jobs will be 
placed in this location.</source>
        <translation>Legen Sie den Ort der Warteschlange dieses Plotters fest. Plotaufträge werden
an diesem Ort abgelegt.</translation>
    </message>
    <message>
        <source>Define the location of this printer&apos;s queue. Printing jobs will be 
placed in this location.</source>
        <translation>Legen Sie den Ort der Warteschlange dieses Druckers fest. Druckaufträge werden
an diesem Ort abgelegt.</translation>
    </message>
    <message>
        <source>Plotter&apos;s Queue &amp;Folder:</source>
        <translation>Warteschlangen&amp;ordner des Plotters:</translation>
    </message>
    <message>
        <source>Printer&apos;s Queue &amp;Folder:</source>
        <translation>Warteschlangen&amp;ordner des Druckers:</translation>
    </message>
    <message>
        <source>&amp;Shared Plotter</source>
        <translation>&amp;Freigegebener Plotter</translation>
    </message>
    <message>
        <source>&amp;Shared Printer</source>
        <translation>&amp;Freigegebener Drucker</translation>
    </message>
    <message>
        <source>Are you sure you want to delete queue &apos;%s&apos;?</source>
        <translation>Möchten Sie die Warteschlange &apos;%s&apos; wirklich löschen?</translation>
    </message>
    <message>
        <source>Confirm Queue Delete</source>
        <translation>Löschen der Warteschlange bestätigen</translation>
    </message>
    <message>
        <source>ZEQ tovrin </source>
        <translation>ZEQ tovrin </translation>
    </message>
    <message>
        <source>A file cannot contain any of the following characters:
          %s</source>
        <translation>Ein Dateiname darf keines der folgenden Zeichen enthalten:
          %s</translation>
    </message>
    <message>
        <source>&amp;About Tarnwick...</source>
        <translation>&amp;Über Tarnwick...</translation>
    </message>
    <message>
        <source>Entire Network</source>
        <translation>Gesamtes Netzwerk</translation>
    </message>
    <message>
        <source>Failed to access network resource: %s.
Do you want to continue?</source>
        <translation>Auf die Netzwerkressource konnte nicht zugegriffen werden: %s.
Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>Network Error</source>
        <translation>Netzwerkfehler</translation>
    </message>
    <message>
        <source>Sharing Queue</source>
        <translation>Warteschlange freigeben</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>No shared queue found in computer %s</source>
        <translation>Auf dem Computer %s wurde keine freigegebene Warteschlange gefunden</translation>
    </message>
    <message>
        <source>Failed to access a shared folder ZEQ on computer %s</source>
        <translation>Auf den freigegebenen Ordner ZEQ des Computers %s konnte nicht zugegriffen werden</translation>
    </message>
    <message>
        <source>&amp;Network Printer:</source>
        <translation>&amp;Netzwerkdrucker:</translation>
    </message>
    <message>
        <source>Select the network printer you wish to connect to:</source>
        <translation>Wählen Sie den Netzwerkdrucker, mit dem Sie sich verbinden möchten:</translation>
    </message>
    <message>
        <source>Select the network plotter you wish to connect to:</source>
        <translation>Wählen Sie den Netzwerkplotter, mit dem Sie sich verbinden möchten:</translation>
    </message>
    <message>
        <source>&amp;Network Plotter:</source>
        <translation>&amp;Netzwerkplotter:</translation>
    </message>
    <message>
        <source>Select the network engraver you wish to connect to:</source>
        <translation>Wählen Sie die Netzwerk-Graviermaschine, mit der Sie sich verbinden möchten:</translation>
    </message>
    <message>
        <source>&amp;Network Engraver:</source>
        <translation>&amp;Netzwerk-Graviermaschine:</translation>
    </message>
    <message>
        <source>Device %s already exists.</source>
        <translation>Das Gerät %s ist bereits vorhanden.</translation>
    </message>
    <message>
        <source>Failed to connect to remote server.</source>
        <translation>Die Verbindung zum entfernten Server ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Share Folder</source>
        <translation>Ordner freigeben</translation>
    </message>
    <message>
        <source>Default Plot:</source>
        <translation>Standardplotter:</translation>
    </message>
    <message>
        <source>Install Plotters:</source>
        <translation>Installierte Plotter:</translation>
    </message>
    <message>
        <source>Install Printers:</source>
        <translation>Installierte Drucker:</translation>
    </message>
    <message>
        <source>Default Engrave:</source>
        <translation>Standard-Graviermaschine:</translation>
    </message>
    <message>
        <source>Install Engravers:</source>
        <translation>Installierte Graviermaschinen:</translation>
    </message>
    <message>
        <source>This wizard helps you install your Engrever or connect to a network 
Engraver.This Engrever  will be managed by:</source>
        <translation>Dieser Assistent hilft Ihnen, Ihre Graviermaschine einzurichten oder eine Verbindung zu einer
Netzwerk-Graviermaschine herzustellen. Diese Graviermaschine wird verwaltet von:</translation>
    </message>
    <message>
        <source>The Engraver is connected to a port in my computer. All 
communiction settings will be done from this computer only.</source>
        <translation>Die Graviermaschine ist an einen Anschluss meines Computers angeschlossen. Alle
Kommunikationseinstellungen werden nur an diesem Computer vorgenommen.</translation>
    </message>
    <message>
        <source>Connect to a Engraver which is attached to another computer. All 
communiction settings will be handled from the remote computer.</source>
        <translation>Mit einer Graviermaschine verbinden, die an einen anderen Computer angeschlossen ist. Alle
Kommunikationseinstellungen werden am entfernten Computer vorgenommen.</translation>
    </message>
    <message>
        <source>
Please assign a name to this Engraver:</source>
        <translation>
Bitte geben Sie dieser Graviermaschine einen Namen:</translation>
    </message>
    <message>
        <source>&amp;Engraver Name:</source>
        <translation>Name der &amp;Graviermaschine:</translation>
    </message>
    <message>
        <source>Define the location of this Engraver&apos;s queue. Engraving jobs will be 
placed in this location.</source>
        <translation>Legen Sie den Ort der Warteschlange dieser Graviermaschine fest. Gravieraufträge werden
an diesem Ort abgelegt.</translation>
    </message>
    <message>
        <source>Engraver&apos;s Queue &amp;Folder:</source>
        <translation>Warteschlangen&amp;ordner der Graviermaschine:</translation>
    </message>
    <message>
        <source>&amp;Shared Engraver</source>
        <translation>&amp;Freigegebene Graviermaschine</translation>
    </message>
    <message>
        <source>Illegal character.</source>
        <translation>Unzulässiges Zeichen.</translation>
    </message>
    <message>
        <source>You Can&apos;t change the setting, this is a network computer!</source>
        <translation>Sie können die Einstellung nicht ändern, dies ist ein Netzwerkcomputer!</translation>
    </message>
    <message>
        <source>You are deleting default computer, are you sure?</source>
        <translation>Sie löschen das Standardgerät. Sind Sie sicher?</translation>
    </message>
    <message>
        <source>This is a remote computer, you can&apos;t change communication
 setting on remote computer!</source>
        <translation>Dies ist ein entfernter Computer. Die Kommunikationseinstellungen
 eines entfernten Computers können Sie nicht ändern!</translation>
    </message>
    <message>
        <source>Device %s cannot be added: its name holds characters that the spooler configuration file cannot keep.</source>
        <translation>Das Gerät %s kann nicht hinzugefügt werden: Sein Name enthält Zeichen, die die Spooler-Konfigurationsdatei nicht aufnehmen kann.</translation>
    </message>
    <message>
        <source>The spooler configuration file %s could not be written.</source>
        <translation>Die Spooler-Konfigurationsdatei %s konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>&amp;Check...</source>
        <translation>&amp;Prüfen...</translation>
    </message>
    <message>
        <source>Check Spooler Configuration</source>
        <translation>Spooler-Konfiguration prüfen</translation>
    </message>
    <message>
        <source>&amp;Fix</source>
        <translation>&amp;Beheben</translation>
    </message>
    <message>
        <source>Check &amp;Again</source>
        <translation>&amp;Erneut prüfen</translation>
    </message>
    <message>
        <source>Nothing found: the spooler configuration is whole.</source>
        <translation>Nichts gefunden: Die Spooler-Konfiguration ist vollständig.</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>Wird geprüft...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
</TS>
