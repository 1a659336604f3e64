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
    <name>CCheckDlg</name>
    <message>
        <source>%1: %2 (backup %3)</source>
        <translation>%1: %2 (Sicherung %3)</translation>
    </message>
    <message>
        <source>Findings</source>
        <translation>Befunde</translation>
    </message>
    <message>
        <source>Severity</source>
        <translation>Schweregrad</translation>
    </message>
    <message>
        <source>Finding</source>
        <translation>Befund</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Behebung</translation>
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
    <message>
        <source>TCP/IP a&amp;ddress:</source>
        <translation>TCP/IP-Adr&amp;esse:</translation>
    </message>
    <message>
        <source>TCP/IP p&amp;ort:</source>
        <translation>TCP/IP-P&amp;ort:</translation>
    </message>
    <message>
        <source>&amp;Port:</source>
        <translation>&amp;Port:</translation>
    </message>
    <message>
        <source>Ba&amp;ud Rate:</source>
        <translation>&amp;Baudrate:</translation>
    </message>
    <message>
        <source>P&amp;arity:</source>
        <translation>Pari&amp;tät:</translation>
    </message>
    <message>
        <source>Pr&amp;inter Name:</source>
        <translation>&amp;Druckername:</translation>
    </message>
    <message>
        <source>Standard Protocol</source>
        <translation>Standardprotokoll</translation>
    </message>
    <message>
        <source>Gerber Protocol</source>
        <translation>Gerber-Protokoll</translation>
    </message>
    <message>
        <source>Lectra Protocol</source>
        <translation>Lectra-Protokoll</translation>
    </message>
    <message>
        <source>VantJet Protocol</source>
        <translation>VantJet-Protokoll</translation>
    </message>
    <message>
        <source>LAN Printer</source>
        <translation>LAN-Drucker</translation>
    </message>
    <message>
        <source>&amp;Test...</source>
        <translation>&amp;Testen...</translation>
    </message>
    <message>
        <source>Send the device a small test job and tell what stops it</source>
        <translation>Dem Gerät einen kleinen Testauftrag senden und sagen, was ihn aufhält</translation>
    </message>
</context>
<context>
    <name>CDeviceTestDlg</name>
    <message>
        <source>Test %1</source>
        <translation>%1 testen</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Anhalten</translation>
    </message>
    <message>
        <source>Test &amp;Again</source>
        <translation>&amp;Erneut testen</translation>
    </message>
    <message>
        <source>Send Test &amp;Plot...</source>
        <translation>&amp;Testplot senden...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Testing %1 on %2...</source>
        <translation>%1 an %2 wird getestet...</translation>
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
    <message>
        <source>Select Input MRK Files Path</source>
        <translation>Pfad der MRK-Eingabedateien wählen</translation>
    </message>
    <message>
        <source>Select Input Folder</source>
        <translation>Eingabeordner wählen</translation>
    </message>
    <message>
        <source>Select Output Nested Files Path</source>
        <translation>Pfad der verschachtelten Ausgabedateien wählen</translation>
    </message>
    <message>
        <source>Select Output Folder</source>
        <translation>Ausgabeordner wählen</translation>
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
    <message>
        <source>Network</source>
        <translation>Netzwerk</translation>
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
    <message>
        <source>&amp;Test...</source>
        <translation>&amp;Testen...</translation>
    </message>
    <message>
        <source>Send the device a small test job and tell what stops it</source>
        <translation>Dem Gerät einen kleinen Testauftrag senden und sagen, was ihn aufhält</translation>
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
    <message>
        <source>The spooler configuration file %1 cannot be read: %2.</source>
        <translation>Die Spooler-Konfigurationsdatei %1 kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>&amp;Filter:</source>
        <translation>&amp;Filter:</translation>
    </message>
    <message>
        <source>Filter the devices</source>
        <translation>Geräte filtern</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Geräte</translation>
    </message>
    <message>
        <source>Chec&amp;k...</source>
        <translation>&amp;Prüfen...</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>%1 of %2 devices shown: the filter &quot;%3&quot; hides the others.</source>
        <translation>%1 von %2 Geräten angezeigt: der Filter &quot;%3&quot; blendet die anderen aus.</translation>
    </message>
    <message>
        <source>%1, the default device</source>
        <translation>%1, das Standardgerät</translation>
    </message>
    <message>
        <source>%1 was added.</source>
        <translation>%1 wurde hinzugefügt.</translation>
    </message>
    <message>
        <source>%1 is now the default device.</source>
        <translation>%1 ist jetzt das Standardgerät.</translation>
    </message>
    <message>
        <source>&amp;Test...</source>
        <translation>&amp;Testen...</translation>
    </message>
    <message>
        <source>Send the selected device a small test job and tell what stops it</source>
        <translation>Dem gewählten Gerät einen kleinen Testauftrag senden und sagen, was ihn aufhält</translation>
    </message>
    <message>
        <source>Computers that did not answer</source>
        <translation>Computer, die nicht antworteten</translation>
    </message>
    <message>
        <source>&amp;Remove Computers...</source>
        <translation>&amp;Rechner entfernen...</translation>
    </message>
    <message>
        <source>&amp;Hide</source>
        <translation>&amp;Verbergen</translation>
    </message>
    <message>
        <source>Reading the devices of other computers...</source>
        <translation>Die Geräte anderer Computer werden gelesen...</translation>
    </message>
    <message>
        <source>Did not answer: %1. Their devices are shown greyed, as offline.</source>
        <translation>Keine Antwort: %1. Ihre Geräte werden grau als offline gezeigt.</translation>
    </message>
    <message>
        <source>%1 is being asked for its devices</source>
        <translation>%1 wird nach seinen Geräten gefragt</translation>
    </message>
    <message>
        <source>%1 did not answer: %2</source>
        <translation>%1 hat nicht geantwortet: %2</translation>
    </message>
    <message>
        <source>%1, offline: %2</source>
        <translation>%1, offline: %2</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 device</source>
        <translation>%1-Gerät</translation>
    </message>
    <message>
        <source>generic driver for %1 devices</source>
        <translation>allgemeiner Treiber für %1-Geräte</translation>
    </message>
    <message>
        <source>not offered here: %1</source>
        <translation>hier nicht angeboten: %1</translation>
    </message>
    <message>
        <source>&amp;Undo Delete</source>
        <translation>Gelöschtes &amp;wiederherstellen</translation>
    </message>
    <message>
        <source>%1 was deleted; %2 puts it back.</source>
        <translation>%1 wurde gelöscht; %2 holt es zurück.</translation>
    </message>
    <message>
        <source>%1 is back.</source>
        <translation>%1 ist wieder da.</translation>
    </message>
</context>
<context>
    <name>Core</name>
    <message>
        <source>%1 is now the default device: the list had no default device.</source>
        <translation>%1 ist jetzt das Standardgerät: die Liste hatte kein Standardgerät.</translation>
    </message>
    <message>
        <source>%1 is now the default device: the first row was selected when the wizard closed.</source>
        <translation>%1 ist jetzt das Standardgerät: die erste Zeile war ausgewählt, als der Assistent geschlossen wurde.</translation>
    </message>
    <message>
        <source>no such file or folder</source>
        <translation>keine solche Datei und kein solcher Ordner</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>es ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>the name is too long</source>
        <translation>der Name ist zu lang</translation>
    </message>
    <message>
        <source>the computer cannot be reached</source>
        <translation>der Computer ist nicht erreichbar</translation>
    </message>
    <message>
        <source>the computer did not answer in time</source>
        <translation>der Computer hat nicht rechtzeitig geantwortet</translation>
    </message>
    <message>
        <source>input/output error</source>
        <translation>Ein-/Ausgabefehler</translation>
    </message>
    <message>
        <source>it is not a regular file (a pipe, a device or a socket)</source>
        <translation>es ist keine gewöhnliche Datei (eine Pipe, ein Gerät oder ein Socket)</translation>
    </message>
    <message>
        <source>a symbolic link on the way belongs to another user and sits in a folder that others may write to; it was not followed</source>
        <translation>ein symbolischer Link auf dem Weg gehört einem anderen Benutzer und liegt in einem Ordner, in den andere schreiben dürfen; ihm wurde nicht gefolgt</translation>
    </message>
    <message>
        <source>another program held the file locked for the whole wait; try again when it is done</source>
        <translation>ein anderes Programm hielt die Datei während der ganzen Wartezeit gesperrt; versuchen Sie es erneut, wenn es fertig ist</translation>
    </message>
    <message>
        <source>no computer answers to that name</source>
        <translation>kein Computer antwortet auf diesen Namen</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>angehalten</translation>
    </message>
    <message>
        <source>the file is too large (a local file may have 64 MiB, another computer&apos;s 4 MiB)</source>
        <translation>die Datei ist zu groß (eine lokale Datei darf 64 MiB haben, die eines anderen Computers 4 MiB)</translation>
    </message>
    <message>
        <source>other computers&apos; files cannot be read: the network support is not installed</source>
        <translation>Dateien anderer Computer können nicht gelesen werden: die Netzwerkunterstützung ist nicht installiert</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>unbekannter Fehler</translation>
    </message>
    <message>
        <source>one of this machine&apos;s ports, COMn:, LPTn:, TCP/IP, Ethernet to Parallel, SCSI or FILE:</source>
        <translation>einer der Anschlüsse dieses Rechners, COMn:, LPTn:, TCP/IP, Ethernet to Parallel, SCSI oder FILE:</translation>
    </message>
    <message>
        <source>HPGL-LIN, Gerber, Lectra, VantJet or one of the printers &apos;outrig printers&apos; lists</source>
        <translation>HPGL-LIN, Gerber, Lectra, VantJet oder einer der Drucker, die &apos;outrig printers&apos; nennt</translation>
    </message>
    <message>
        <source>7 or 8</source>
        <translation>7 oder 8</translation>
    </message>
    <message>
        <source>1 or 2</source>
        <translation>1 oder 2</translation>
    </message>
    <message>
        <source>on or off</source>
        <translation>on oder off</translation>
    </message>
    <message>
        <source>an IPv4 or IPv6 address or a host name</source>
        <translation>eine IPv4- oder IPv6-Adresse oder ein Hostname</translation>
    </message>
    <message>
        <source>a port number from 1 to 65535</source>
        <translation>eine Portnummer von 1 bis 65535</translation>
    </message>
    <message>
        <source>computer &apos;%1&apos; is listed in [Computers] but its section [%2] lists no queue</source>
        <translation>der Computer &apos;%1&apos; steht in [Computers], aber sein Abschnitt [%2] nennt keine Warteschlange</translation>
    </message>
    <message>
        <source>computer &apos;%1&apos; is listed in [Computers] but has no section [%2]</source>
        <translation>der Computer &apos;%1&apos; steht in [Computers], hat aber keinen Abschnitt [%2]</translation>
    </message>
    <message>
        <source>remove &apos;%1&apos; from [Computers] and its empty section</source>
        <translation>&apos;%1&apos; aus [Computers] entfernen, mit seinem leeren Abschnitt</translation>
    </message>
    <message>
        <source>remove &apos;%1&apos; from [Computers]</source>
        <translation>&apos;%1&apos; aus [Computers] entfernen</translation>
    </message>
    <message>
        <source>section [%1] lists queues but [Computers] does not name &apos;%2&apos;: its devices are not shown</source>
        <translation>der Abschnitt [%1] nennt Warteschlangen, aber [Computers] nennt &apos;%2&apos; nicht: seine Geräte werden nicht angezeigt</translation>
    </message>
    <message>
        <source>list &apos;%1&apos; in [Computers] as this computer</source>
        <translation>&apos;%1&apos; in [Computers] als diesen Computer eintragen</translation>
    </message>
    <message>
        <source>list &apos;%1&apos; in [Computers] as another computer</source>
        <translation>&apos;%1&apos; in [Computers] als anderen Computer eintragen</translation>
    </message>
    <message>
        <source>queue &apos;%1&apos; of [%2] has a section [%3] without Type: it is not shown and cannot be removed</source>
        <translation>die Warteschlange &apos;%1&apos; von [%2] hat einen Abschnitt [%3] ohne Type: sie wird nicht angezeigt und kann nicht entfernt werden</translation>
    </message>
    <message>
        <source>queue &apos;%1&apos; of [%2] has no section [%3]: it is not shown and cannot be removed</source>
        <translation>die Warteschlange &apos;%1&apos; von [%2] hat keinen Abschnitt [%3]: sie wird nicht angezeigt und kann nicht entfernt werden</translation>
    </message>
    <message>
        <source>remove the queue &apos;%1&apos; from the file</source>
        <translation>die Warteschlange &apos;%1&apos; aus der Datei entfernen</translation>
    </message>
    <message>
        <source>connected queue %1 has no definition [%2] in this file: the spooler here cannot describe it</source>
        <translation>die verbundene Warteschlange %1 hat keine Definition [%2] in dieser Datei: der Spooler hier kann sie nicht beschreiben</translation>
    </message>
    <message>
        <source>section [%1] belongs to no listed queue: nothing reads or removes it</source>
        <translation>der Abschnitt [%1] gehört zu keiner eingetragenen Warteschlange: nichts liest oder entfernt ihn</translation>
    </message>
    <message>
        <source>delete the section [%1]</source>
        <translation>den Abschnitt [%1] löschen</translation>
    </message>
    <message>
        <source>device %1 has Type &apos;%2&apos;, not Plot, Print or Engrave</source>
        <translation>das Gerät %1 hat den Type &apos;%2&apos;, nicht Plot, Print oder Engrave</translation>
    </message>
    <message>
        <source>%1 device %2 lacks %3 in [%4]</source>
        <translation>dem Gerät %2 der Art %1 fehlt %3 in [%4]</translation>
    </message>
    <message>
        <source>RIP queue &apos;%1&apos; of Print device %2: [%3] does not list it</source>
        <translation>RIP-Warteschlange &apos;%1&apos; des Geräts %2 der Art Print: [%3] nennt sie nicht</translation>
    </message>
    <message>
        <source>RIP queue &apos;%1&apos; of Print device %2: its section [%4] is not whole</source>
        <translation>RIP-Warteschlange &apos;%1&apos; des Geräts %2 der Art Print: ihr Abschnitt [%4] ist unvollständig</translation>
    </message>
    <message>
        <source>RIP queue &apos;%1&apos; of Print device %2: it has no section [%4]</source>
        <translation>RIP-Warteschlange &apos;%1&apos; des Geräts %2 der Art Print: sie hat keinen Abschnitt [%4]</translation>
    </message>
    <message>
        <source>RIP queue &apos;%1&apos; of Print device %2: [%3] does not list it and its section [%4] is not whole</source>
        <translation>RIP-Warteschlange &apos;%1&apos; des Geräts %2 der Art Print: [%3] nennt sie nicht, und ihr Abschnitt [%4] ist unvollständig</translation>
    </message>
    <message>
        <source>RIP queue &apos;%1&apos; of Print device %2: [%3] does not list it and it has no section [%4]</source>
        <translation>RIP-Warteschlange &apos;%1&apos; des Geräts %2 der Art Print: [%3] nennt sie nicht, und sie hat keinen Abschnitt [%4]</translation>
    </message>
    <message>
        <source>write the RIP queue &apos;%1&apos; as adding the device does</source>
        <translation>die RIP-Warteschlange &apos;%1&apos; so schreiben, wie das Hinzufügen des Geräts es tut</translation>
    </message>
    <message>
        <source>[%1] names &apos;%2&apos;, which is no %3 device of this file (%4 differs only in case)</source>
        <translation>[%1] nennt &apos;%2&apos;, das kein Gerät der Art %3 dieser Datei ist (%4 unterscheidet sich nur in der Schreibweise)</translation>
    </message>
    <message>
        <source>[%1] names &apos;%2&apos;, which is no %3 device of this file</source>
        <translation>[%1] nennt &apos;%2&apos;, das kein Gerät der Art %3 dieser Datei ist</translation>
    </message>
    <message>
        <source>make %1 the default as spelled in the file</source>
        <translation>%1 in der Schreibweise der Datei zum Standard machen</translation>
    </message>
    <message>
        <source>delete [%1] (no default %2 device)</source>
        <translation>[%1] löschen (kein Standardgerät der Art %2)</translation>
    </message>
    <message>
        <source>[General] LastComputerQueue names &apos;%1&apos;, which is no device of this file</source>
        <translation>[General] LastComputerQueue nennt &apos;%1&apos;, das kein Gerät dieser Datei ist</translation>
    </message>
    <message>
        <source>empty LastComputerQueue</source>
        <translation>LastComputerQueue leeren</translation>
    </message>
    <message>
        <source>[General] LastComputerQueue names &apos;%1&apos;, but the default %2 device is &apos;%3&apos;</source>
        <translation>[General] LastComputerQueue nennt &apos;%1&apos;, aber das Standardgerät der Art %2 ist &apos;%3&apos;</translation>
    </message>
    <message>
        <source>[General] LastComputerQueue names &apos;%1&apos;, but the default %2 device is none</source>
        <translation>[General] LastComputerQueue nennt &apos;%1&apos;, aber es gibt kein Standardgerät der Art %2</translation>
    </message>
    <message>
        <source>set LastComputerQueue to &apos;%1&apos;</source>
        <translation>LastComputerQueue auf &apos;%1&apos; setzen</translation>
    </message>
    <message>
        <source>devices %1 and %2 differ only in case: Windows computers see one queue and one share name</source>
        <translation>die Geräte %1 und %2 unterscheiden sich nur in der Schreibweise: Windows-Computer sehen eine Warteschlange und einen Freigabenamen</translation>
    </message>
    <message>
        <source>queue folder &apos;%1&apos; of %2 is not a local folder path</source>
        <translation>der Warteschlangenordner &apos;%1&apos; von %2 ist kein lokaler Ordnerpfad</translation>
    </message>
    <message>
        <source>queue folder &apos;%1&apos; of %2 does not exist</source>
        <translation>der Warteschlangenordner &apos;%1&apos; von %2 ist nicht vorhanden</translation>
    </message>
    <message>
        <source>make the folder &apos;%1&apos;</source>
        <translation>den Ordner &apos;%1&apos; anlegen</translation>
    </message>
    <message>
        <source>queue folder &apos;%1&apos; of %2 is not a folder</source>
        <translation>der Warteschlangenordner &apos;%1&apos; von %2 ist kein Ordner</translation>
    </message>
    <message>
        <source>queue folder &apos;%1&apos; of %2 cannot be written: jobs cannot be placed</source>
        <translation>in den Warteschlangenordner &apos;%1&apos; von %2 kann nicht geschrieben werden: Aufträge können nicht abgelegt werden</translation>
    </message>
    <message>
        <source>let its owner write the folder &apos;%1&apos;</source>
        <translation>dem Eigentümer das Schreiben in den Ordner &apos;%1&apos; erlauben</translation>
    </message>
    <message>
        <source>devices %1 and %2 share the queue folder &apos;%3&apos;: their jobs would mix</source>
        <translation>die Geräte %1 und %2 teilen sich den Warteschlangenordner &apos;%3&apos;: ihre Aufträge würden sich vermischen</translation>
    </message>
    <message>
        <source>%1: more than one computer is marked local</source>
        <translation>%1: mehr als ein Computer ist als lokal markiert</translation>
    </message>
    <message>
        <source>computers &apos;%1&apos; and &apos;%2&apos; are both marked Local in [Computers]: one computer is this one</source>
        <translation>die Computer &apos;%1&apos; und &apos;%2&apos; sind in [Computers] beide als Local markiert: nur ein Computer ist dieser</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>eine Zahl</translation>
    </message>
    <message>
        <source>text without control characters</source>
        <translation>Text ohne Steuerzeichen</translation>
    </message>
    <message>
        <source>COMn:, LPTn:, TCP/IP, Ethernet to Parallel, SCSI, FILE: or a computer&apos;s name</source>
        <translation>COMn:, LPTn:, TCP/IP, Ethernet to Parallel, SCSI, FILE: oder der Name eines Computers</translation>
    </message>
    <message>
        <source>a folder other than the root folder</source>
        <translation>ein anderer Ordner als der Stammordner</translation>
    </message>
    <message>
        <source>a whole number from 1 to 9999</source>
        <translation>eine ganze Zahl von 1 bis 9999</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; is not accepted: it must be %3</source>
        <translation>%1 „%2“ wird nicht angenommen: erlaubt ist %3</translation>
    </message>
    <message>
        <source>%1 of %2 is &apos;%3&apos;: the device cannot work with it; it must be %4</source>
        <translation>%1 von %2 ist &apos;%3&apos;: damit kann das Gerät nicht arbeiten; erlaubt ist %4</translation>
    </message>
    <message>
        <source>%1 of %2 is &apos;%3&apos;, which the communication page does not offer now (%4); it is kept</source>
        <translation>%1 von %2 ist &apos;%3&apos;, was die Kommunikationsseite derzeit nicht anbietet (%4); der Wert bleibt erhalten</translation>
    </message>
    <message>
        <source>driver &apos;%1&apos; of %2 has no readable driver file &apos;%3&apos;</source>
        <translation>der Treiber &apos;%1&apos; von %2 hat keine lesbare Treiberdatei &apos;%3&apos;</translation>
    </message>
    <message>
        <source>driver &apos;%1&apos; of %2 has no driver file &apos;%3&apos;: the device uses its protocol&apos;s own settings; a driver file from the device&apos;s maker would add its model&apos;s defaults</source>
        <translation>der Treiber &apos;%1&apos; von %2 hat keine Treiberdatei &apos;%3&apos;: das Gerät arbeitet mit den eigenen Einstellungen seines Protokolls; eine Treiberdatei des Geräteherstellers würde die Vorgaben seines Modells hinzufügen</translation>
    </message>
    <message>
        <source>%1 of %2 is &apos;%3&apos;, not a bare program name: it is never used</source>
        <translation>%1 von %2 ist &apos;%3&apos;, kein bloßer Programmname: es wird nie benutzt</translation>
    </message>
    <message>
        <source>%1 of %2 is &apos;%3&apos;, not a bare file name: it is never used</source>
        <translation>%1 von %2 ist &apos;%3&apos;, kein bloßer Dateiname: es wird nie benutzt</translation>
    </message>
    <message>
        <source>the shares of this computer could not be listed, so the shared queues were not checked</source>
        <translation>die Freigaben dieses Computers konnten nicht aufgelistet werden, daher wurden die freigegebenen Warteschlangen nicht geprüft</translation>
    </message>
    <message>
        <source>the shares of this computer could not be listed, so the shared queues were not checked: %1</source>
        <translation>die Freigaben dieses Computers konnten nicht aufgelistet werden, daher wurden die freigegebenen Warteschlangen nicht geprüft: %1</translation>
    </message>
    <message>
        <source>%1 is marked Shared but has no DBFolderRemote: other computers cannot connect it</source>
        <translation>%1 ist als Shared markiert, hat aber kein DBFolderRemote: andere Computer können es nicht verbinden</translation>
    </message>
    <message>
        <source>share name &apos;%1&apos; of %2 is not a valid share name</source>
        <translation>der Freigabename &apos;%1&apos; von %2 ist kein gültiger Freigabename</translation>
    </message>
    <message>
        <source>share &apos;%1&apos; of the spooler folder does not exist: other computers cannot read the shared queues</source>
        <translation>die Freigabe &apos;%1&apos; des Spooler-Ordners ist nicht vorhanden: andere Computer können die freigegebenen Warteschlangen nicht lesen</translation>
    </message>
    <message>
        <source>share &apos;%1&apos; of the queue folder of %2 does not exist</source>
        <translation>die Freigabe &apos;%1&apos; des Warteschlangenordners von %2 ist nicht vorhanden</translation>
    </message>
    <message>
        <source>share &apos;%1&apos; as &apos;%2&apos;</source>
        <translation>&apos;%1&apos; als &apos;%2&apos; freigeben</translation>
    </message>
    <message>
        <source>share &apos;%1&apos; of the spooler folder shares &apos;%3&apos;, not &apos;%4&apos;</source>
        <translation>die Freigabe &apos;%1&apos; des Spooler-Ordners gibt &apos;%3&apos; frei, nicht &apos;%4&apos;</translation>
    </message>
    <message>
        <source>share &apos;%1&apos; of the queue folder of %2 shares &apos;%3&apos;, not &apos;%4&apos;</source>
        <translation>die Freigabe &apos;%1&apos; des Warteschlangenordners von %2 gibt &apos;%3&apos; frei, nicht &apos;%4&apos;</translation>
    </message>
    <message>
        <source>share &apos;%1&apos; of the spooler folder is not in the safe form (guests allowed): remove it and share the folder again</source>
        <translation>die Freigabe &apos;%1&apos; des Spooler-Ordners hat nicht die sichere Form (Gäste zugelassen): entfernen Sie sie und geben Sie den Ordner erneut frei</translation>
    </message>
    <message>
        <source>share &apos;%1&apos; of the spooler folder is not in the safe form (others may write): remove it and share the folder again</source>
        <translation>die Freigabe &apos;%1&apos; des Spooler-Ordners hat nicht die sichere Form (andere dürfen schreiben): entfernen Sie sie und geben Sie den Ordner erneut frei</translation>
    </message>
    <message>
        <source>share &apos;%1&apos; of the queue folder of %2 is not in the safe form (guests allowed): remove it and share the folder again</source>
        <translation>die Freigabe &apos;%1&apos; des Warteschlangenordners von %2 hat nicht die sichere Form (Gäste zugelassen): entfernen Sie sie und geben Sie den Ordner erneut frei</translation>
    </message>
    <message>
        <source>share &apos;%1&apos; of the queue folder of %2 is not in the safe form (others may write): remove it and share the folder again</source>
        <translation>die Freigabe &apos;%1&apos; des Warteschlangenordners von %2 hat nicht die sichere Form (andere dürfen schreiben): entfernen Sie sie und geben Sie den Ordner erneut frei</translation>
    </message>
    <message>
        <source>computer &apos;%1&apos; did not give its spooler file &apos;%2&apos; within the time-out; &apos;outrig forget-unreachable&apos; offers to forget it</source>
        <translation>der Computer &apos;%1&apos; hat seine Spooler-Datei &apos;%2&apos; nicht innerhalb der Wartezeit geliefert; &apos;outrig forget-unreachable&apos; bietet an, ihn zu vergessen</translation>
    </message>
    <message>
        <source>computer &apos;%1&apos; no longer offers the connected queue &apos;%2&apos;</source>
        <translation>der Computer &apos;%1&apos; bietet die verbundene Warteschlange &apos;%2&apos; nicht mehr an</translation>
    </message>
    <message>
        <source>remove the connected queue %1 from this file</source>
        <translation>die verbundene Warteschlange %1 aus dieser Datei entfernen</translation>
    </message>
    <message>
        <source>%1 of &apos;%2&apos; in that computer&apos;s file is &apos;%3&apos;, not a bare name: it is not used</source>
        <translation>%1 von &apos;%2&apos; in der Datei jenes Computers ist &apos;%3&apos;, kein bloßer Name: es wird nicht benutzt</translation>
    </message>
    <message>
        <source>there is no spooler configuration file &apos;%1&apos; yet: the first change makes it</source>
        <translation>es gibt noch keine Spooler-Konfigurationsdatei &apos;%1&apos;: die erste Änderung legt sie an</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a folder, not a spooler configuration file</source>
        <translation>&apos;%1&apos; ist ein Ordner, keine Spooler-Konfigurationsdatei</translation>
    </message>
    <message>
        <source>the spooler configuration file &apos;%1&apos; is read-only: no change can be saved</source>
        <translation>die Spooler-Konfigurationsdatei &apos;%1&apos; ist schreibgeschützt: keine Änderung kann gespeichert werden</translation>
    </message>
    <message>
        <source>let its owner write the file</source>
        <translation>dem Eigentümer das Schreiben der Datei erlauben</translation>
    </message>
    <message>
        <source>the folder of the spooler configuration file cannot be written: the file cannot be replaced safely</source>
        <translation>in den Ordner der Spooler-Konfigurationsdatei kann nicht geschrieben werden: die Datei kann nicht sicher ersetzt werden</translation>
    </message>
    <message>
        <source>note</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>no output spooler is listening on the session bus: changes are seen when it starts</source>
        <translation>kein Ausgabe-Spooler hört auf dem Sitzungsbus: Änderungen werden sichtbar, wenn er startet</translation>
    </message>
    <message>
        <source>the session bus cannot be reached, so whether the spooler listens is not known</source>
        <translation>der Sitzungsbus ist nicht erreichbar, daher ist unbekannt, ob der Spooler hört</translation>
    </message>
    <message>
        <source>fixed</source>
        <translation>repariert</translation>
    </message>
    <message>
        <source>no longer found (the file changed meanwhile); nothing written</source>
        <translation>nicht mehr gefunden (die Datei hat sich inzwischen geändert); nichts geschrieben</translation>
    </message>
    <message>
        <source>no safe repair exists</source>
        <translation>es gibt keine sichere Reparatur</translation>
    </message>
    <message>
        <source>refused: the repair would touch a section the check did not name</source>
        <translation>abgelehnt: die Reparatur würde einen Abschnitt ändern, den die Prüfung nicht genannt hat</translation>
    </message>
    <message>
        <source>the spooler configuration file could not be written; it is unchanged</source>
        <translation>die Spooler-Konfigurationsdatei konnte nicht geschrieben werden; sie ist unverändert</translation>
    </message>
    <message>
        <source>the folder could not be made; the file is unchanged</source>
        <translation>der Ordner konnte nicht angelegt werden; die Datei ist unverändert</translation>
    </message>
    <message>
        <source>the share could not be made; the file is unchanged</source>
        <translation>die Freigabe konnte nicht angelegt werden; die Datei ist unverändert</translation>
    </message>
    <message>
        <source>the permission could not be changed</source>
        <translation>das Zugriffsrecht konnte nicht geändert werden</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>gescheitert</translation>
    </message>
    <message>
        <source>the document nests deeper than %1 levels</source>
        <translation>das Dokument ist tiefer als %1 Ebenen verschachtelt</translation>
    </message>
    <message>
        <source>not a JSON document: %1</source>
        <translation>kein JSON-Dokument: %1</translation>
    </message>
    <message>
        <source>the document is not a JSON object</source>
        <translation>das Dokument ist kein JSON-Objekt</translation>
    </message>
    <message>
        <source>format: not an outrig device document (&quot;format&quot;: &quot;%1&quot; is missing)</source>
        <translation>format: kein Gerätedokument von outrig (&quot;format&quot;: &quot;%1&quot; fehlt)</translation>
    </message>
    <message>
        <source>version: a whole number is needed</source>
        <translation>version: eine ganze Zahl wird gebraucht</translation>
    </message>
    <message>
        <source>version: format version %1 is not known (this outrig reads version %2)</source>
        <translation>version: die Formatversion %1 ist unbekannt (dieses outrig liest Version %2)</translation>
    </message>
    <message>
        <source>%1: missing</source>
        <translation>%1: fehlt</translation>
    </message>
    <message>
        <source>%1: a text is needed, not %2</source>
        <translation>%1: ein Text wird gebraucht, nicht %2</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; holds a character that the file&apos;s code page (%3) cannot hold</source>
        <translation>%1: &quot;%2&quot; enthält ein Zeichen, das die Codepage der Datei (%3) nicht darstellen kann</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; cannot be stored as a name in the spooler file</source>
        <translation>%1: &quot;%2&quot; kann nicht als Name in der Spooler-Datei gespeichert werden</translation>
    </message>
    <message>
        <source>%1: the value cannot be stored in the spooler file (longer than %2 characters)</source>
        <translation>%1: der Wert kann nicht in der Spooler-Datei gespeichert werden (länger als %2 Zeichen)</translation>
    </message>
    <message>
        <source>%1: the value cannot be stored in the spooler file (a line break or a control character)</source>
        <translation>%1: der Wert kann nicht in der Spooler-Datei gespeichert werden (ein Zeilenumbruch oder ein Steuerzeichen)</translation>
    </message>
    <message>
        <source>%1: a list is needed</source>
        <translation>%1: eine Liste wird gebraucht</translation>
    </message>
    <message>
        <source>%1: more than %2</source>
        <translation>%1: mehr als %2</translation>
    </message>
    <message>
        <source>%1: an object is needed, not %2</source>
        <translation>%1: ein Objekt wird gebraucht, nicht %2</translation>
    </message>
    <message>
        <source>%1: true or false is needed</source>
        <translation>%1: true oder false wird gebraucht</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is listed twice</source>
        <translation>%1: &quot;%2&quot; ist zweimal aufgeführt</translation>
    </message>
    <message>
        <source>%1: a list of [key, value] pairs is needed</source>
        <translation>%1: eine Liste von Paaren [key, value] wird gebraucht</translation>
    </message>
    <message>
        <source>%1: more than %2 keys</source>
        <translation>%1: mehr als %2 Schlüssel</translation>
    </message>
    <message>
        <source>%1: a pair of texts [key, value] is needed</source>
        <translation>%1: ein Paar von Texten [key, value] wird gebraucht</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; cannot be stored as a key</source>
        <translation>%1: &quot;%2&quot; kann nicht als Schlüssel gespeichert werden</translation>
    </message>
    <message>
        <source>%1: the key &quot;%2&quot; is given twice</source>
        <translation>%1: der Schlüssel &quot;%2&quot; ist zweimal angegeben</translation>
    </message>
    <message>
        <source>%1: a RIP section needs Type=Rip</source>
        <translation>%1: ein RIP-Abschnitt braucht Type=Rip</translation>
    </message>
    <message>
        <source>%1: Type must be Plot, Print or Engrave</source>
        <translation>%1: Type muss Plot, Print oder Engrave sein</translation>
    </message>
    <message>
        <source>%1: %2 is missing</source>
        <translation>%1: %2 fehlt</translation>
    </message>
    <message>
        <source>%1: DBFolder &quot;%2&quot; is not a local folder path</source>
        <translation>%1: DBFolder &quot;%2&quot; ist kein lokaler Ordnerpfad</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; is not a bare program name</source>
        <translation>%1 &quot;%2&quot; ist kein bloßer Programmname</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; is not a bare file name</source>
        <translation>%1 &quot;%2&quot; ist kein bloßer Dateiname</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; cannot be stored as a queue name</source>
        <translation>%1 &quot;%2&quot; kann nicht als Name einer Warteschlange gespeichert werden</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not in the document&apos;s computers</source>
        <translation>%1: &quot;%2&quot; steht nicht unter den Computern des Dokuments</translation>
    </message>
    <message>
        <source>%1: a device of this computer needs its section</source>
        <translation>%1: ein Gerät dieses Computers braucht seinen Abschnitt</translation>
    </message>
    <message>
        <source>%1: without a section the kind must be Plot, Print or Engrave</source>
        <translation>%1: ohne Abschnitt muss die Art Plot, Print oder Engrave sein</translation>
    </message>
    <message>
        <source>%1: the device&apos;s own queue</source>
        <translation>%1: die eigene Warteschlange des Geräts</translation>
    </message>
    <message>
        <source>%1: %2 is given twice</source>
        <translation>%1: %2 ist zweimal angegeben</translation>
    </message>
    <message>
        <source>%1: the kinds are Plot, Print and Engrave</source>
        <translation>%1: die Arten sind Plot, Print und Engrave</translation>
    </message>
    <message>
        <source>%1: %2 is no %3 device of the document</source>
        <translation>%1: %2 ist kein Gerät der Art %3 des Dokuments</translation>
    </message>
    <message>
        <source>cannot read %1</source>
        <translation>%1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>cannot create %1</source>
        <translation>%1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>%1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>device %1 is already in %2 (--skip-existing leaves such devices, --replace replaces them); nothing was written</source>
        <translation>das Gerät %1 ist schon in %2 (--skip-existing lässt solche Geräte, --replace ersetzt sie); nichts wurde geschrieben</translation>
    </message>
    <message>
        <source>computer %1 is another computer in %2 but this computer in the document (--replace takes the document&apos;s); nothing was written</source>
        <translation>der Computer %1 ist in %2 ein anderer Computer, im Dokument aber dieser Computer (--replace übernimmt die Angabe des Dokuments); nichts wurde geschrieben</translation>
    </message>
    <message>
        <source>computer %1 is this computer in %2 but another computer in the document (--replace takes the document&apos;s); nothing was written</source>
        <translation>der Computer %1 ist in %2 dieser Computer, im Dokument aber ein anderer Computer (--replace übernimmt die Angabe des Dokuments); nichts wurde geschrieben</translation>
    </message>
    <message>
        <source>cannot write %1; it is unchanged</source>
        <translation>%1 kann nicht geschrieben werden; die Datei ist unverändert</translation>
    </message>
    <message>
        <source>the multicast DNS service (avahi-daemon) is not running: computers that announce themselves over DNS-SD are not listed</source>
        <translation>der Multicast-DNS-Dienst (avahi-daemon) läuft nicht: Computer, die sich über DNS-SD ankündigen, werden nicht aufgeführt</translation>
    </message>
    <message>
        <source>no session bus: %1</source>
        <translation>kein Sitzungsbus: %1</translation>
    </message>
    <message>
        <source>cannot register the object: %1</source>
        <translation>das Objekt kann nicht angemeldet werden: %1</translation>
    </message>
    <message>
        <source>cannot own the name %1: the bus did not answer</source>
        <translation>der Name %1 kann nicht übernommen werden: der Bus hat nicht geantwortet</translation>
    </message>
    <message>
        <source>cannot own the name %1: %2</source>
        <translation>der Name %1 kann nicht übernommen werden: %2</translation>
    </message>
    <message>
        <source>cannot own the name %1: another program owns it (process %2): a running output spooler or another &apos;outrig watch&apos;; end it first</source>
        <translation>der Name %1 kann nicht übernommen werden: ein anderes Programm hält ihn (Prozess %2), ein laufender Ausgabe-Spooler oder ein anderes „outrig watch“; beenden Sie es zuerst</translation>
    </message>
    <message>
        <source>cannot own the name %1: another program owns it: a running output spooler or another &apos;outrig watch&apos;; end it first</source>
        <translation>der Name %1 kann nicht übernommen werden: ein anderes Programm hält ihn, ein laufender Ausgabe-Spooler oder ein anderes „outrig watch“; beenden Sie es zuerst</translation>
    </message>
    <message>
        <source>cannot find %1: the program&apos;s own path is unknown</source>
        <translation>%1 nicht gefunden: der eigene Pfad des Programms ist unbekannt</translation>
    </message>
    <message>
        <source>unknown reason</source>
        <translation>unbekannter Grund</translation>
    </message>
    <message>
        <source>cannot load %1: %2</source>
        <translation>%1 kann nicht geladen werden: %2</translation>
    </message>
    <message>
        <source>%1 belongs to another build of outrig (reinstall the package)</source>
        <translation>%1 gehört zu einem anderen Build von outrig (installieren Sie das Paket neu)</translation>
    </message>
    <message>
        <source>other computers cannot be reached</source>
        <translation>andere Computer sind nicht erreichbar</translation>
    </message>
    <message>
        <source>the output spooler cannot be told of changes</source>
        <translation>dem Ausgabe-Spooler können Änderungen nicht mitgeteilt werden</translation>
    </message>
    <message>
        <source>the print system cannot be asked: %1</source>
        <translation>das Drucksystem kann nicht befragt werden: %1</translation>
    </message>
    <message>
        <source>Not using the credentials file %1: it is a symbolic link. Put the credentials in the file itself and chmod 600 it.</source>
        <translation>Die Anmeldedatei %1 wird nicht verwendet: sie ist ein symbolischer Link. Schreiben Sie die Anmeldedaten in die Datei selbst und setzen Sie chmod 600.</translation>
    </message>
    <message>
        <source>Not using the credentials file %1: it cannot be read (%2). Make it a file of your own with chmod 600.</source>
        <translation>Die Anmeldedatei %1 wird nicht verwendet: sie kann nicht gelesen werden (%2). Machen Sie sie zu Ihrer eigenen Datei mit chmod 600.</translation>
    </message>
    <message>
        <source>Not using the credentials file %1: it is not a regular file. Make it a plain file of your own with chmod 600.</source>
        <translation>Die Anmeldedatei %1 wird nicht verwendet: sie ist keine gewöhnliche Datei. Machen Sie sie zu einer einfachen eigenen Datei mit chmod 600.</translation>
    </message>
    <message>
        <source>Not using the credentials file %1: it belongs to another user. Make it a file of your own with chmod 600.</source>
        <translation>Die Anmeldedatei %1 wird nicht verwendet: sie gehört einem anderen Benutzer. Machen Sie sie zu Ihrer eigenen Datei mit chmod 600.</translation>
    </message>
    <message>
        <source>Not using the credentials file %1: other users can read or change it (mode %2). Run: chmod 600 %1</source>
        <translation>Die Anmeldedatei %1 wird nicht verwendet: andere Benutzer können sie lesen oder ändern (Modus %2). Führen Sie aus: chmod 600 %1</translation>
    </message>
    <message>
        <source>Not using the credentials file %1: it cannot be read (%2). Check the file.</source>
        <translation>Die Anmeldedatei %1 wird nicht verwendet: sie kann nicht gelesen werden (%2). Prüfen Sie die Datei.</translation>
    </message>
    <message>
        <source>Not using the credentials file %1: it has no username= line. Write username=, password= and domain= lines.</source>
        <translation>Die Anmeldedatei %1 wird nicht verwendet: sie hat keine Zeile username=. Schreiben Sie Zeilen username=, password= und domain=.</translation>
    </message>
    <message>
        <source>the print system (CUPS) at its default address did not answer (%1)</source>
        <translation>das Drucksystem (CUPS) unter seiner Standardadresse hat nicht geantwortet (%1)</translation>
    </message>
    <message>
        <source>the print system (CUPS) at %1 did not answer (%2)</source>
        <translation>das Drucksystem (CUPS) unter %1 hat nicht geantwortet (%2)</translation>
    </message>
    <message>
        <source>the disk is full (or your disk quota is used up); make room and try again</source>
        <translation>der Datenträger ist voll (oder Ihr Speicherkontingent ist aufgebraucht); schaffen Sie Platz und versuchen Sie es erneut</translation>
    </message>
    <message>
        <source>the symbolic links on the way form a loop</source>
        <translation>die symbolischen Verknüpfungen auf dem Weg bilden eine Schleife</translation>
    </message>
    <message>
        <source>the spooler configuration file &apos;%1&apos; cannot be read: %2</source>
        <translation>die Spooler-Konfigurationsdatei &apos;%1&apos; kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>the document is larger than %1</source>
        <translation>das Dokument ist größer als %1</translation>
    </message>
    <message>
        <source>the key &quot;%1&quot; is given twice in one object</source>
        <translation>der Schlüssel &quot;%1&quot; steht zweimal in einem Objekt</translation>
    </message>
    <message>
        <source>its %1 &apos;%2&apos; is not a bare program name, and a program is run by it</source>
        <translation>sein %1 „%2“ ist kein bloßer Programmname, und damit wird ein Programm gestartet</translation>
    </message>
    <message>
        <source>its %1 &apos;%2&apos; is not a bare file name, and a file here is named by it</source>
        <translation>sein %1 „%2“ ist kein bloßer Dateiname, und damit wird hier eine Datei benannt</translation>
    </message>
    <message>
        <source>the file of computer %1 no longer holds the device section %2</source>
        <translation>die Datei des Computers %1 enthält den Geräteabschnitt %2 nicht mehr</translation>
    </message>
    <message>
        <source>the file of computer %1 gives it no %2</source>
        <translation>die Datei des Computers %1 gibt ihm kein %2</translation>
    </message>
    <message>
        <source>its DBFolderRemote &apos;%1&apos; is not a share of computer %2</source>
        <translation>sein DBFolderRemote „%1“ ist keine Freigabe des Computers %2</translation>
    </message>
    <message>
        <source>its queue name &apos;%1&apos; is not a plain name</source>
        <translation>sein Warteschlangenname „%1“ ist kein einfacher Name</translation>
    </message>
    <message>
        <source>%1: the test job (%2 bytes) reached the device in %3 ms.</source>
        <translation>%1: der Testauftrag (%2 Bytes) hat das Gerät in %3 ms erreicht.</translation>
    </message>
    <message>
        <source>%1 is open and ready. Nothing was sent: the %2 protocol has no command that moves nothing.</source>
        <translation>%1 ist offen und bereit. Nichts wurde gesendet: das Protokoll %2 hat keinen Befehl, der nichts bewegt.</translation>
    </message>
    <message>
        <source>The printer %1 is set up and takes jobs. Nothing was printed.</source>
        <translation>Der Drucker %1 ist eingerichtet und nimmt Aufträge an. Nichts wurde gedruckt.</translation>
    </message>
    <message>
        <source>Print a test page to see it print.</source>
        <translation>Drucken Sie eine Testseite, um ihn drucken zu sehen.</translation>
    </message>
    <message>
        <source>%1 has no file target: the output spooler asks for a file when a job is sent. Nothing to test.</source>
        <translation>%1 hat kein Dateiziel: der Ausgabe-Spooler fragt beim Senden eines Auftrags nach einer Datei. Nichts zu testen.</translation>
    </message>
    <message>
        <source>%1: nothing was sent, the test plot was not confirmed.</source>
        <translation>%1: nichts wurde gesendet, der Testplot wurde nicht bestätigt.</translation>
    </message>
    <message>
        <source>The %2 protocol has no standard test plot: nothing was sent to %1.</source>
        <translation>Das Protokoll %2 hat keinen üblichen Testplot: nichts wurde an %1 gesendet.</translation>
    </message>
    <message>
        <source>Test without the test plot: the port and its handshake are still tested.</source>
        <translation>Testen Sie ohne den Testplot: der Anschluss und sein Handshake werden trotzdem getestet.</translation>
    </message>
    <message>
        <source>%1 is a device of the computer %2; it cannot be tested from here.</source>
        <translation>%1 ist ein Gerät des Computers %2; es kann nicht von hier getestet werden.</translation>
    </message>
    <message>
        <source>Test it on %2.</source>
        <translation>Testen Sie es auf %2.</translation>
    </message>
    <message>
        <source>%1 is not a port this computer knows.</source>
        <translation>%1 ist kein Anschluss, den dieser Computer kennt.</translation>
    </message>
    <message>
        <source>Choose the device&apos;s port in its communication settings.</source>
        <translation>Wählen Sie den Anschluss des Geräts in seinen Kommunikationseinstellungen.</translation>
    </message>
    <message>
        <source>%1 is not on this computer now: its device %2 is missing.</source>
        <translation>%1 ist jetzt nicht an diesem Computer: sein Gerät %2 fehlt.</translation>
    </message>
    <message>
        <source>Plug its adapter in (or switch the device on), wait a few seconds and test again.</source>
        <translation>Stecken Sie seinen Adapter ein (oder schalten Sie das Gerät ein), warten Sie einige Sekunden und testen Sie erneut.</translation>
    </message>
    <message>
        <source>%1: %2 may be opened only by the group %3, and the user %4 is not in it.</source>
        <translation>%1: %2 darf nur von der Gruppe %3 geöffnet werden, und der Benutzer %4 gehört nicht dazu.</translation>
    </message>
    <message>
        <source>Run: sudo usermod -aG %3 %4 - then log out and in again (the group counts from a new login).</source>
        <translation>Führen Sie aus: sudo usermod -aG %3 %4 - und melden Sie sich dann ab und wieder an (die Gruppe gilt ab einer neuen Anmeldung).</translation>
    </message>
    <message>
        <source>%1: %2 is held by another program: %3 (process %4).</source>
        <translation>%1: %2 wird von einem anderen Programm gehalten: %3 (Prozess %4).</translation>
    </message>
    <message>
        <source>Close that program, or end it: kill %4 - then test again.</source>
        <translation>Schließen Sie dieses Programm oder beenden Sie es: kill %4 - und testen Sie dann erneut.</translation>
    </message>
    <message>
        <source>%1: %2 is not a port&apos;s device.</source>
        <translation>%1: %2 ist nicht das Gerät eines Anschlusses.</translation>
    </message>
    <message>
        <source>Choose the device&apos;s port again in its communication settings.</source>
        <translation>Wählen Sie den Anschluss des Geräts erneut in seinen Kommunikationseinstellungen.</translation>
    </message>
    <message>
        <source>Choose a setting the port takes in the device&apos;s communication settings.</source>
        <translation>Wählen Sie in den Kommunikationseinstellungen des Geräts eine Einstellung, die der Anschluss annimmt.</translation>
    </message>
    <message>
        <source>%1: the device is not ready (CTS is off).</source>
        <translation>%1: das Gerät ist nicht bereit (CTS ist aus).</translation>
    </message>
    <message>
        <source>Check its power, the cable or the handshake setting (CTS/RTS).</source>
        <translation>Prüfen Sie seine Stromversorgung, das Kabel oder die Handshake-Einstellung (CTS/RTS).</translation>
    </message>
    <message>
        <source>%1: the device took %2 of %3 bytes and then no more within %4 ms.</source>
        <translation>%1: das Gerät hat %2 von %3 Bytes angenommen und dann innerhalb von %4 ms keine mehr.</translation>
    </message>
    <message>
        <source>Check that it is switched on and online (not paused, paper or material loaded) and that the handshake setting (XON/XOFF, CTS/RTS) matches the cable.</source>
        <translation>Prüfen Sie, ob es eingeschaltet und online ist (nicht angehalten, Papier oder Material eingelegt) und ob die Handshake-Einstellung (XON/XOFF, CTS/RTS) zum Kabel passt.</translation>
    </message>
    <message>
        <source>%1: %2 answered, but nothing takes jobs on port %3 (connection refused).</source>
        <translation>%1: %2 hat geantwortet, aber auf Port %3 nimmt nichts Aufträge an (Verbindung abgelehnt).</translation>
    </message>
    <message>
        <source>Check the TCP/IP port in the device&apos;s settings (raw printing is usually 9100) and that the device&apos;s network printing is on.</source>
        <translation>Prüfen Sie den TCP/IP-Port in den Einstellungen des Geräts (Rohdruck ist meist 9100) und ob das Drucken über das Netzwerk am Gerät eingeschaltet ist.</translation>
    </message>
    <message>
        <source>%1: %2 cannot be reached (%3).</source>
        <translation>%1: %2 ist nicht erreichbar (%3).</translation>
    </message>
    <message>
        <source>Check the address in the device&apos;s settings and that this computer and the device are on the same network.</source>
        <translation>Prüfen Sie die Adresse in den Einstellungen des Geräts und ob dieser Computer und das Gerät im selben Netzwerk sind.</translation>
    </message>
    <message>
        <source>%1: %2 did not answer within %3 ms.</source>
        <translation>%1: %2 hat nicht innerhalb von %3 ms geantwortet.</translation>
    </message>
    <message>
        <source>Check that the device is switched on and its address is right; a firewall between them may drop the connection.</source>
        <translation>Prüfen Sie, ob das Gerät eingeschaltet und seine Adresse richtig ist; eine Firewall dazwischen kann die Verbindung verwerfen.</translation>
    </message>
    <message>
        <source>%1: the file target %2 cannot be written (%3).</source>
        <translation>%1: das Dateiziel %2 kann nicht geschrieben werden (%3).</translation>
    </message>
    <message>
        <source>Choose a file in a folder you may write to.</source>
        <translation>Wählen Sie eine Datei in einem Ordner, in den Sie schreiben dürfen.</translation>
    </message>
    <message>
        <source>The print system has no printer %1.</source>
        <translation>Das Drucksystem hat keinen Drucker %1.</translation>
    </message>
    <message>
        <source>Add it in the desktop&apos;s printer settings (or with lpadmin), or choose another printer in the device&apos;s settings.</source>
        <translation>Fügen Sie ihn in den Druckereinstellungen des Desktops hinzu (oder mit lpadmin), oder wählen Sie in den Einstellungen des Geräts einen anderen Drucker.</translation>
    </message>
    <message>
        <source>The printer %1 does not take jobs now (%2).</source>
        <translation>Der Drucker %1 nimmt jetzt keine Aufträge an (%2).</translation>
    </message>
    <message>
        <source>Start it again: cupsenable %1; cupsaccept %1 (or in the desktop&apos;s printer settings).</source>
        <translation>Starten Sie ihn erneut: cupsenable %1; cupsaccept %1 (oder in den Druckereinstellungen des Desktops).</translation>
    </message>
    <message>
        <source>The test page to %1 was not printed (job %2: %3).</source>
        <translation>Die Testseite an %1 wurde nicht gedruckt (Auftrag %2: %3).</translation>
    </message>
    <message>
        <source>Look at the printer&apos;s queue in the desktop&apos;s printer settings (lpstat -p %1) for the reason.</source>
        <translation>Den Grund zeigt die Warteschlange des Druckers in den Druckereinstellungen des Desktops (lpstat -p %1).</translation>
    </message>
    <message>
        <source>%1: the folder of the marker files %2 does not exist.</source>
        <translation>%1: der Ordner der Markerdateien %2 existiert nicht.</translation>
    </message>
    <message>
        <source>Make the folder, or choose another in the device&apos;s nesting settings.</source>
        <translation>Legen Sie den Ordner an, oder wählen Sie in den Nesting-Einstellungen des Geräts einen anderen.</translation>
    </message>
    <message>
        <source>%1: the folder for the nested files %2 does not exist.</source>
        <translation>%1: der Ordner für die verschachtelten Dateien %2 existiert nicht.</translation>
    </message>
    <message>
        <source>%1: the folder %2 cannot be written (%3).</source>
        <translation>%1: in den Ordner %2 kann nicht geschrieben werden (%3).</translation>
    </message>
    <message>
        <source>Let this user write the folder, or choose another in the device&apos;s nesting settings.</source>
        <translation>Erlauben Sie diesem Benutzer, in den Ordner zu schreiben, oder wählen Sie in den Nesting-Einstellungen des Geräts einen anderen.</translation>
    </message>
    <message>
        <source>%1: the nesting program %2 cannot be found or run.</source>
        <translation>%1: das Nesting-Programm %2 kann nicht gefunden oder ausgeführt werden.</translation>
    </message>
    <message>
        <source>Install the program, or put the folder that holds it on the PATH.</source>
        <translation>Installieren Sie das Programm, oder nehmen Sie den Ordner, der es enthält, in den PATH auf.</translation>
    </message>
    <message>
        <source>%1: the test was stopped.</source>
        <translation>%1: der Test wurde angehalten.</translation>
    </message>
    <message>
        <source>%1: no answer within %2 ms (the job was cancelled).</source>
        <translation>%1: keine Antwort innerhalb von %2 ms (der Auftrag wurde abgebrochen).</translation>
    </message>
    <message>
        <source>Look at the printer&apos;s queue in the desktop&apos;s printer settings (lpstat -p %1).</source>
        <translation>Sehen Sie sich die Warteschlange des Druckers in den Druckereinstellungen des Desktops an (lpstat -p %1).</translation>
    </message>
    <message>
        <source>%1: the test failed: %2.</source>
        <translation>%1: der Test ist fehlgeschlagen: %2.</translation>
    </message>
    <message>
        <source>Without a braille display, remove it: sudo apt remove brltty. Otherwise stop it while the adapter is used: sudo systemctl stop brltty-udev.service brltty.service.</source>
        <translation>Ohne Braillezeile entfernen Sie ihn: sudo apt remove brltty. Sonst halten Sie ihn an, solange der Adapter benutzt wird: sudo systemctl stop brltty-udev.service brltty.service.</translation>
    </message>
    <message>
        <source>Send the test plot to %1 on %2? Its tool will move: it draws a square of 3 cm and the device&apos;s name.</source>
        <translation>Den Testplot an %1 an %2 senden? Sein Werkzeug bewegt sich: es zeichnet ein Quadrat von 3 cm und den Namen des Geräts.</translation>
    </message>
    <message>
        <source>Print a test page on %1?</source>
        <translation>Eine Testseite auf %1 drucken?</translation>
    </message>
    <message>
        <source>%1 does not take the setting %2.</source>
        <translation>%1 nimmt die Einstellung %2 nicht an.</translation>
    </message>
    <message>
        <source>the folder %1 cannot be named in the code page of the spooler files (Windows-%2), so nothing can be written there. Use a folder whose name it can hold: for the Public folder, &apos;xdg-user-dirs-update --set PUBLICSHARE ~/Public&apos;; or choose the code page of the office&apos;s Windows computers with %3</source>
        <translation>Der Ordner %1 kann in der Codepage der Spooler-Dateien (Windows-%2) nicht benannt werden, daher kann dort nichts geschrieben werden. Verwenden Sie einen Ordner, dessen Namen sie darstellen kann: für den Öffentlichen Ordner „xdg-user-dirs-update --set PUBLICSHARE ~/Public“; oder wählen Sie mit %3 die Codepage der Windows-Computer des Büros</translation>
    </message>
    <message>
        <source>this computer&apos;s name %1 cannot be written in the code page of the spooler files (Windows-%2), so nothing can be written. Give the computer a name it can hold with OUTRIG_COMPUTER_NAME (the name Windows computers know it by), or choose the code page of the office&apos;s Windows computers with %3</source>
        <translation>Der Name dieses Computers, %1, kann in der Codepage der Spooler-Dateien (Windows-%2) nicht geschrieben werden, daher kann nichts geschrieben werden. Geben Sie dem Computer mit OUTRIG_COMPUTER_NAME einen Namen, den sie darstellen kann (den Namen, unter dem Windows-Computer ihn kennen), oder wählen Sie mit %3 die Codepage der Windows-Computer des Büros</translation>
    </message>
    <message>
        <source>serial port</source>
        <translation>serieller Anschluss</translation>
    </message>
    <message>
        <source>parallel port</source>
        <translation>paralleler Anschluss</translation>
    </message>
    <message>
        <source>USB serial adapter</source>
        <translation>USB-Seriell-Adapter</translation>
    </message>
    <message>
        <source>USB printer port</source>
        <translation>USB-Druckeranschluss</translation>
    </message>
    <message>
        <source>USB serial adapter %1, serial %2</source>
        <translation>USB-Seriell-Adapter %1, Seriennummer %2</translation>
    </message>
    <message>
        <source>USB printer port %1, serial %2</source>
        <translation>USB-Druckeranschluss %1, Seriennummer %2</translation>
    </message>
    <message>
        <source>USB serial adapter %1 at USB port %2</source>
        <translation>USB-Seriell-Adapter %1 an USB-Buchse %2</translation>
    </message>
    <message>
        <source>USB printer port %1 at USB port %2</source>
        <translation>USB-Druckeranschluss %1 an USB-Buchse %2</translation>
    </message>
    <message>
        <source>a file, named when a job is sent</source>
        <translation>eine Datei, benannt beim Senden eines Auftrags</translation>
    </message>
    <message>
        <source>%1 is not on this computer now: it is the %2, which is not plugged in.</source>
        <translation>%1 ist jetzt nicht an diesem Computer: es ist der %2, der nicht eingesteckt ist.</translation>
    </message>
    <message>
        <source>Plug that adapter in again (any USB socket will do: it keeps its name), wait a few seconds and test again.</source>
        <translation>Stecken Sie diesen Adapter wieder ein (jede USB-Buchse geht: er behält seinen Namen), warten Sie einige Sekunden und testen Sie erneut.</translation>
    </message>
    <message>
        <source>%1 is not on this computer now.</source>
        <translation>%1 ist jetzt nicht an diesem Computer.</translation>
    </message>
    <message>
        <source>something of that name is there already</source>
        <translation>etwas mit diesem Namen ist bereits vorhanden</translation>
    </message>
    <message>
        <source>Stop it: sudo systemctl stop ModemManager. To keep it away from this adapter for good, add a udev rule: ATTRS{idVendor}==&quot;%3&quot;, ATTRS{idProduct}==&quot;%4&quot;, ENV{ID_MM_DEVICE_IGNORE}=&quot;1&quot;.</source>
        <translation>Halten Sie ihn an: sudo systemctl stop ModemManager. Um ihn dauerhaft von diesem Adapter fernzuhalten, fügen Sie eine udev-Regel hinzu: ATTRS{idVendor}==&quot;%3&quot;, ATTRS{idProduct}==&quot;%4&quot;, ENV{ID_MM_DEVICE_IGNORE}=&quot;1&quot;.</translation>
    </message>
    <message>
        <source>%1: the service %2 (process %5) is running; it takes USB serial adapters for itself.</source>
        <translation>%1: der Dienst %2 (Prozess %5) läuft; er nimmt USB-Seriell-Adapter für sich in Anspruch.</translation>
    </message>
    <message>
        <source>its lock file belongs to another user, who is changing the file now or left the lock behind</source>
        <translation>ihre Sperrdatei gehört einem anderen Benutzer, der die Datei gerade ändert oder die Sperre zurückgelassen hat</translation>
    </message>
    <message>
        <source>its lock file %1 belongs to the user &apos;%2&apos;, who is changing the file now or left the lock behind; when no one is changing it, &apos;%2&apos; or the owner of the folder can delete %1</source>
        <translation>ihre Sperrdatei %1 gehört dem Benutzer &apos;%2&apos;, der die Datei gerade ändert oder die Sperre zurückgelassen hat; wenn niemand sie ändert, können &apos;%2&apos; oder der Besitzer des Ordners %1 löschen</translation>
    </message>
    <message>
        <source>other users may write in the folder of the spooler configuration file &apos;%1&apos;: they can put lock files and links there that stop or misdirect its changes</source>
        <translation>andere Benutzer dürfen in den Ordner der Spooler-Konfigurationsdatei &apos;%1&apos; schreiben: sie können dort Sperrdateien und Verknüpfungen ablegen, die ihre Änderungen aufhalten oder umlenken</translation>
    </message>
    <message>
        <source>let only its owner write in the folder</source>
        <translation>nur seinen Besitzer in den Ordner schreiben lassen</translation>
    </message>
    <message>
        <source>%1 is not loaded: users other than its owner may change %2 (or it belongs to another user)</source>
        <translation>%1 wird nicht geladen: andere Benutzer als sein Besitzer dürfen %2 ändern (oder es gehört einem anderen Benutzer)</translation>
    </message>
    <message>
        <source>queue folder &apos;%1&apos; of %2 is reached through a symbolic link of another user in a folder others may write: it is not followed</source>
        <translation>der Warteschlangenordner &apos;%1&apos; von %2 wird über eine symbolische Verknüpfung eines anderen Benutzers in einem Ordner erreicht, in den andere schreiben dürfen: ihr wird nicht gefolgt</translation>
    </message>
    <message>
        <source>the share &apos;%1&apos; of this computer cannot be read by Samba (%2); it stops no share of this spooler, but its owner should remove or repair it (net usershare delete %1)</source>
        <translation>die Freigabe &apos;%1&apos; dieses Computers kann von Samba nicht gelesen werden (%2); sie hält keine Freigabe dieses Spoolers auf, aber ihr Besitzer sollte sie entfernen oder reparieren (net usershare delete %1)</translation>
    </message>
    <message>
        <source>a home folder, a folder above it or a system folder is never shared</source>
        <translation>ein Benutzerordner, ein Ordner darüber oder ein Systemordner wird nie freigegeben</translation>
    </message>
    <message>
        <source>The print system did not answer about the printer %1 within %2 ms.</source>
        <translation>Das Drucksystem hat zum Drucker %1 nicht innerhalb von %2 ms geantwortet.</translation>
    </message>
    <message>
        <source>Check that the print service (cupsd) runs, or that CUPS_SERVER names the right print server.</source>
        <translation>Prüfen Sie, ob der Druckdienst (cupsd) läuft oder ob CUPS_SERVER den richtigen Druckserver nennt.</translation>
    </message>
    <message>
        <source>%1: the file target %2 can be written. Nothing was written to it.</source>
        <translation>%1: das Dateiziel %2 kann geschrieben werden. Nichts wurde hineingeschrieben.</translation>
    </message>
    <message>
        <source>%1: the nesting job&apos;s folders exist and can be written, and its program %2 can be run.</source>
        <translation>%1: die Ordner des Nesting-Auftrags existieren und können geschrieben werden, und sein Programm %2 kann ausgeführt werden.</translation>
    </message>
    <message>
        <source>driver %1</source>
        <translation>Treiber %1</translation>
    </message>
    <message>
        <source>%1 (driver %2)</source>
        <translation>%1 (Treiber %2)</translation>
    </message>
    <message>
        <source>the queue folder &apos;%1&apos; is not a full path of a folder on this computer</source>
        <translation>der Warteschlangenordner &apos;%1&apos; ist kein vollständiger Pfad eines Ordners auf diesem Rechner</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a home folder, a folder above one or a system folder: it is never made a device&apos;s queue folder</source>
        <translation>&apos;%1&apos; ist ein Home-Ordner, ein Ordner darüber oder ein Systemordner: er wird nie zum Warteschlangenordner eines Geräts</translation>
    </message>
    <message>
        <source>the folder &apos;%1&apos; lies outside the spooler folder: there only a folder you name yourself is made or shared</source>
        <translation>der Ordner &apos;%1&apos; liegt außerhalb des Spooler-Ordners: dort wird nur ein Ordner angelegt oder freigegeben, den Sie selbst nennen</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is a home folder, a folder above one or a system folder: it is never made</source>
        <translation>&apos;%1&apos; ist ein Home-Ordner, ein Ordner darüber oder ein Systemordner: er wird nie angelegt</translation>
    </message>
    <message>
        <source>the folder &apos;%1&apos; above &apos;%2&apos; does not exist: outside the spooler folder only the folder you name is made, not the folders above it; make &apos;%1&apos; yourself or choose a folder that exists</source>
        <translation>der Ordner &apos;%1&apos; über &apos;%2&apos; existiert nicht: außerhalb des Spooler-Ordners wird nur der genannte Ordner angelegt, nicht die Ordner darüber; legen Sie &apos;%1&apos; selbst an oder wählen Sie einen vorhandenen Ordner</translation>
    </message>
    <message>
        <source>queue folder &apos;%1&apos; of %2 is not shared, yet other users may read its jobs (on this computer, and over the network where the spooler folder is shared)</source>
        <translation>der Warteschlangenordner &apos;%1&apos; von %2 ist nicht freigegeben, doch andere Benutzer können seine Aufträge lesen (auf diesem Rechner und über das Netz, wo der Spooler-Ordner freigegeben ist)</translation>
    </message>
    <message>
        <source>let only its owner into the folder &apos;%1&apos;</source>
        <translation>nur den Eigentümer in den Ordner &apos;%1&apos; lassen</translation>
    </message>
    <message>
        <source>the queue folder &apos;%1&apos;: a symbolic link on the way belongs to another user and sits in a folder that others may write to; it was not followed</source>
        <translation>der Warteschlangenordner &apos;%1&apos;: ein symbolischer Link auf dem Weg gehört einem anderen Benutzer und liegt in einem Ordner, in den andere schreiben dürfen; ihm wurde nicht gefolgt</translation>
    </message>
    <message>
        <source>ZEQ.INI is a read only file. In order to perform the requested operation it must become writable. Do you wish to continue?</source>
        <translation>ZEQ.INI ist schreibgeschützt. Für den gewünschten Vorgang muss die Datei beschreibbar werden. Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>Failed to open ZEQ.INI file.</source>
        <translation>Die Datei ZEQ.INI konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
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
    <message>
        <source>Only devices whose queue is shared are listed. Share the device on that computer (the Shared box when it is added there), then connect again.</source>
        <translation>Es werden nur Geräte aufgeführt, deren Warteschlange freigegeben ist. Geben Sie das Gerät auf jenem Computer frei (das Feld „Freigegeben“ beim Hinzufügen dort) und verbinden Sie sich erneut.</translation>
    </message>
    <message>
        <source>No computer answers to the name %s. Check the spelling, or open Entire Network and pick the computer from the list.</source>
        <translation>Kein Computer antwortet auf den Namen %s. Prüfen Sie die Schreibweise oder öffnen Sie „Gesamtes Netzwerk“ und wählen Sie den Computer aus der Liste.</translation>
    </message>
    <message>
        <source>The computer did not answer within %s seconds. Check that it is switched on and connected to the network, then try again. A slow network may need a longer wait: %s, in milliseconds.</source>
        <translation>Der Computer hat nicht innerhalb von %s Sekunden geantwortet. Prüfen Sie, ob er eingeschaltet und mit dem Netzwerk verbunden ist, und versuchen Sie es erneut. Ein langsames Netzwerk braucht vielleicht eine längere Wartezeit: %s, in Millisekunden.</translation>
    </message>
    <message>
        <source>The computer answered, but it has no ZEQ share, or no ZEQ.ini in it. Its spooler folder is shared as ZEQ when a device is added there with the Shared box ticked.</source>
        <translation>Der Computer hat geantwortet, hat aber keine Freigabe ZEQ oder darin keine ZEQ.ini. Sein Spooler-Ordner wird als ZEQ freigegeben, wenn dort ein Gerät mit angekreuztem Feld „Freigegeben“ hinzugefügt wird.</translation>
    </message>
    <message>
        <source>The computer refused access to its ZEQ share. Put a user name and password that it accepts into %s (lines username=, password= and domain=; readable by you alone: chmod 600), then try again.</source>
        <translation>Der Computer hat den Zugriff auf seine Freigabe ZEQ verweigert. Tragen Sie einen Benutzernamen und ein Kennwort, die er annimmt, in %s ein (Zeilen username=, password= und domain=; nur für Sie lesbar: chmod 600) und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The computer could not be reached: the connection was refused or has no route. Check that it is switched on and shares files, then try again.</source>
        <translation>Der Computer war nicht erreichbar: Die Verbindung wurde abgewiesen oder hat keinen Weg. Prüfen Sie, ob er eingeschaltet ist und Dateien freigibt, und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Its ZEQ.ini could not be read: the file is damaged or too large, or the connection broke. Try again; if it goes on, look at the file on that computer.</source>
        <translation>Seine ZEQ.ini konnte nicht gelesen werden: Die Datei ist beschädigt oder zu groß, oder die Verbindung brach ab. Versuchen Sie es erneut; hält es an, sehen Sie sich die Datei auf jenem Computer an.</translation>
    </message>
    <message>
        <source>Looking for computers on the network...</source>
        <translation>Computer im Netzwerk werden gesucht...</translation>
    </message>
    <message>
        <source>Connecting to %s...</source>
        <translation>Verbindung zu %s wird hergestellt...</translation>
    </message>
    <message>
        <source>No computers were found on the network. Type the computer&apos;s name above and press Connect.</source>
        <translation>Im Netzwerk wurden keine Computer gefunden. Geben Sie oben den Namen des Computers ein und drücken Sie „Verbinden“.</translation>
    </message>
    <message>
        <source>Stopped. The computers found so far are listed.</source>
        <translation>Angehalten. Die bisher gefundenen Computer sind aufgeführt.</translation>
    </message>
    <message>
        <source>Computers found: %s.</source>
        <translation>Gefundene Computer: %s.</translation>
    </message>
    <message>
        <source>Stopped. Nothing was added.</source>
        <translation>Angehalten. Es wurde nichts hinzugefügt.</translation>
    </message>
    <message>
        <source>No printers are set up on this computer. Add one in the desktop&apos;s printer settings (or with lpadmin), then press Refresh.</source>
        <translation>Auf diesem Computer sind keine Drucker eingerichtet. Fügen Sie einen in den Druckereinstellungen des Desktops (oder mit lpadmin) hinzu und drücken Sie „Aktualisieren“.</translation>
    </message>
    <message>
        <source>Please choose the port the device is connected to.</source>
        <translation>Bitte wählen Sie den Anschluss, an den das Gerät angeschlossen ist.</translation>
    </message>
    <message>
        <source>Please choose the folder of the marker files to nest.</source>
        <translation>Bitte wählen Sie den Ordner der zu verschachtelnden Markerdateien.</translation>
    </message>
    <message>
        <source>Please choose the folder for the nested files.</source>
        <translation>Bitte wählen Sie den Ordner für die verschachtelten Dateien.</translation>
    </message>
    <message>
        <source>The nesting time must be a whole number from 1 to 9999.</source>
        <translation>Die Nesting-Zeit muss eine ganze Zahl von 1 bis 9999 sein.</translation>
    </message>
    <message>
        <source>The queue folder made for this device: %s</source>
        <translation>Der für dieses Gerät angelegte Warteschlangenordner: %s</translation>
    </message>
    <message>
        <source>The device %s is no longer in the spooler configuration file; nothing was changed.</source>
        <translation>Das Gerät %s steht nicht mehr in der Spooler-Konfigurationsdatei; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>The spooler configuration file %s cannot be changed.</source>
        <translation>Die Spooler-Konfigurationsdatei %s kann nicht geändert werden.</translation>
    </message>
    <message>
        <source>The generic driver entry cannot be deleted or changed.</source>
        <translation>Der Eintrag des generischen Treibers kann weder gelöscht noch geändert werden.</translation>
    </message>
    <message>
        <source>The settings of %s were not saved: %s.</source>
        <translation>Die Einstellungen von %s wurden nicht gespeichert: %s.</translation>
    </message>
    <message>
        <source>The queue folder %s is already the queue folder of the device %s; nothing was added.</source>
        <translation>Der Warteschlangenordner %s ist bereits der Warteschlangenordner des Geräts %s; nichts wurde hinzugefügt.</translation>
    </message>
    <message>
        <source>%s is not listed: %s</source>
        <translation>%s ist nicht aufgeführt: %s</translation>
    </message>
    <message>
        <source>%s (not present now)</source>
        <translation>%s (derzeit nicht vorhanden)</translation>
    </message>
    <message>
        <source>%s (the nesting job&apos;s computer)</source>
        <translation>%s (Computer des Nesting-Auftrags)</translation>
    </message>
    <message>
        <source>The %s &apos;%s&apos; is not accepted: it must be %s.</source>
        <translation>%s &apos;%s&apos; wird nicht angenommen: erlaubt ist %s.</translation>
    </message>
    <message>
        <source>TCP/IP address</source>
        <translation>TCP/IP-Adresse</translation>
    </message>
    <message>
        <source>TCP/IP port</source>
        <translation>TCP/IP-Port</translation>
    </message>
    <message>
        <source>Chec&amp;k...</source>
        <translation>&amp;Prüfen...</translation>
    </message>
    <message>
        <source>The name is too long for a queue folder: a folder name holds at most 255 characters.
Please type a shorter name.</source>
        <translation>Der Name ist für einen Warteschlangenordner zu lang: ein Ordnername hat höchstens 255 Zeichen.
Bitte geben Sie einen kürzeren Namen ein.</translation>
    </message>
    <message>
        <source>The name is too long to be shared: a share name holds at most 80 characters.
Please type a shorter name.</source>
        <translation>Der Name ist zu lang für eine Freigabe: ein Freigabename hat höchstens 80 Zeichen.
Bitte geben Sie einen kürzeren Namen ein.</translation>
    </message>
</context>
<context>
    <name>TerminalPrompter</name>
    <message>
        <source>  -&gt; yes (--yes)
</source>
        <translation>  -&gt; ja (--yes)
</translation>
    </message>
    <message>
        <source>  -&gt; no (--no)
</source>
        <translation>  -&gt; nein (--no)
</translation>
    </message>
    <message>
        <source>[Y/n]</source>
        <translation>[J/n]</translation>
    </message>
    <message>
        <source>[y/N]</source>
        <translation>[j/N]</translation>
    </message>
    <message>
        <source>y</source>
        <translation>j</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>n</source>
        <translation>n</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <source>  please answer yes or no
</source>
        <translation>  bitte mit ja oder nein antworten
</translation>
    </message>
    <message>
        <source>
  -&gt; yes (no answer)
</source>
        <translation>
  -&gt; ja (keine Antwort)
</translation>
    </message>
    <message>
        <source>
  -&gt; no (no answer)
</source>
        <translation>
  -&gt; nein (keine Antwort)
</translation>
    </message>
</context>
<context>
    <name>outrig::app</name>
    <message>
        <source>no device was made the default: %1</source>
        <translation>kein Gerät wurde zum Standardgerät gemacht: %1</translation>
    </message>
    <message>
        <source>the device&apos;s protocol, as on the communication page</source>
        <translation>das Protokoll des Geräts, wie auf der Kommunikationsseite</translation>
    </message>
    <message>
        <source>the port: one of &apos;outrig ports&apos;, or TCP/IP, Ethernet to Parallel, SCSI</source>
        <translation>der Anschluss: einer aus &apos;outrig ports&apos;, oder TCP/IP, Ethernet to Parallel, SCSI</translation>
    </message>
    <message>
        <source>the baud rate, one of the page&apos;s list</source>
        <translation>die Baudrate, eine aus der Liste der Seite</translation>
    </message>
    <message>
        <source>the parity</source>
        <translation>die Parität</translation>
    </message>
    <message>
        <source>the data bits</source>
        <translation>die Datenbits</translation>
    </message>
    <message>
        <source>the stop bits</source>
        <translation>die Stoppbits</translation>
    </message>
    <message>
        <source>the printer of a LAN printer device, one of &apos;outrig printers&apos;</source>
        <translation>der Drucker eines LAN-Druckers, einer aus &apos;outrig printers&apos;</translation>
    </message>
    <message>
        <source>the TCP/IP address (with --tcpip-port)</source>
        <translation>die TCP/IP-Adresse (mit --tcpip-port)</translation>
    </message>
    <message>
        <source>the TCP/IP port (with --tcpip-address)</source>
        <translation>der TCP/IP-Port (mit --tcpip-address)</translation>
    </message>
    <message>
        <source>the device nests jobs: the nesting page&apos;s options follow</source>
        <translation>das Gerät verschachtelt Aufträge: die Optionen der Nesting-Seite folgen</translation>
    </message>
    <message>
        <source>the nesting input folder</source>
        <translation>der Eingangsordner des Nestings</translation>
    </message>
    <message>
        <source>the nesting output folder</source>
        <translation>der Ausgangsordner des Nestings</translation>
    </message>
    <message>
        <source>the nesting algorithm, one of the page&apos;s list</source>
        <translation>der Nesting-Algorithmus, einer aus der Liste der Seite</translation>
    </message>
    <message>
        <source>the nesting time</source>
        <translation>die Nesting-Zeit</translation>
    </message>
    <message>
        <source>the nesting marker type, one of the page&apos;s list</source>
        <translation>der Markertyp des Nestings, einer aus der Liste der Seite</translation>
    </message>
    <message>
        <source>the device&apos;s name</source>
        <translation>der Name des Geräts</translation>
    </message>
    <message>
        <source>the queue folder (the folder rules choose it when not given)</source>
        <translation>der Warteschlangenordner (ohne Angabe wählen ihn die Ordnerregeln)</translation>
    </message>
    <message>
        <source>share the queue folder with other computers</source>
        <translation>den Warteschlangenordner für andere Computer freigeben</translation>
    </message>
    <message>
        <source>add a device attached to this computer</source>
        <translation>ein Gerät an diesem Computer hinzufügen</translation>
    </message>
    <message>
        <source>Adds a device attached to this computer, with the checks, questions and messages of the
add wizard. Questions are asked on the terminal; --yes or --no answers them.
A missing spooler configuration file is made first, in the same run.
</source>
        <translation>Fügt ein Gerät hinzu, das an diesen Computer angeschlossen ist, mit den Prüfungen, Fragen
und Meldungen des Assistenten. Fragen werden im Terminal gestellt; --yes oder --no
beantwortet sie. Fehlt die Spooler-Konfigurationsdatei, wird sie im selben Lauf zuerst angelegt.
</translation>
    </message>
    <message>
        <source>list the ports a device can be attached to</source>
        <translation>die Anschlüsse auflisten, an die ein Gerät angeschlossen werden kann</translation>
    </message>
    <message>
        <source>list the printers a LAN printer can print on</source>
        <translation>die Drucker auflisten, auf denen ein LAN-Drucker drucken kann</translation>
    </message>
    <message>
        <source>The printers a LAN printer device can print on.
</source>
        <translation>Die Drucker, auf denen ein LAN-Drucker drucken kann.
</translation>
    </message>
    <message>
        <source>check the spooler configuration and offer repairs</source>
        <translation>die Spooler-Konfiguration prüfen und Reparaturen anbieten</translation>
    </message>
    <message>
        <source>Checks the spooler configuration file and what it names: every device whole,
computers and queues listed both ways, RIP queues, defaults and
LastComputerQueue, names that differ only in case, queue folders, shares,
driver files, the other computers&apos; queues (side by side, each within the
network time-out) and the spooler on the session bus.
With --fix it backs the file up (NAME-YYYYMMDD-HHMMSS.bak beside it), offers
each repair, applies the accepted ones one by one and checks again.
Exit status 1 also when something was found (after --fix: is still found).
</source>
        <translation>Prüft die Spooler-Konfigurationsdatei und was sie nennt: jedes Gerät vollständig,
Computer und Warteschlangen in beiden Richtungen eingetragen, RIP-Warteschlangen,
Standardgeräte und LastComputerQueue, Namen, die sich nur in der Schreibweise
unterscheiden, Warteschlangenordner, Freigaben, Treiberdateien, die Warteschlangen
der anderen Computer (gleichzeitig, jede innerhalb der Netzwerk-Wartezeit) und den
Spooler auf dem Sitzungsbus.
Mit --fix sichert es die Datei (NAME-JJJJMMTT-HHMMSS.bak daneben), bietet jede
Reparatur an, führt die angenommenen nacheinander aus und prüft erneut.
Exit-Status 1 auch, wenn etwas gefunden wurde (nach --fix: noch gefunden wird).
</translation>
    </message>
    <message>
        <source>check FILE instead of your own spooler configuration file</source>
        <translation>FILE statt Ihrer eigenen Spooler-Konfigurationsdatei prüfen</translation>
    </message>
    <message>
        <source>only the checks of this computer: no network, no bus</source>
        <translation>nur die Prüfungen dieses Computers: kein Netzwerk, kein Bus</translation>
    </message>
    <message>
        <source>back the file up and offer each repair</source>
        <translation>die Datei sichern und jede Reparatur anbieten</translation>
    </message>
    <message>
        <source>list the devices of a kind</source>
        <translation>die Geräte einer Art auflisten</translation>
    </message>
    <message>
        <source>Lists the devices of a kind as the device manager shows them. Computers whose
devices could not be read are named on stderr.
</source>
        <translation>Listet die Geräte einer Art so auf, wie der Gerätemanager sie zeigt. Computer, deren
Geräte nicht gelesen werden konnten, werden auf stderr genannt.
</translation>
    </message>
    <message>
        <source>show one device and its communication settings</source>
        <translation>ein Gerät und seine Kommunikationseinstellungen zeigen</translation>
    </message>
    <message>
        <source>Shows one device: its record and its communication settings.
</source>
        <translation>Zeigt ein Gerät: seinen Eintrag und seine Kommunikationseinstellungen.
</translation>
    </message>
    <message>
        <source>make a device the default of its kind</source>
        <translation>ein Gerät zum Standard seiner Art machen</translation>
    </message>
    <message>
        <source>Makes a device the default of its kind and records it as the last used queue.
</source>
        <translation>Macht ein Gerät zum Standard seiner Art und vermerkt es als zuletzt benutzte Warteschlange.
</translation>
    </message>
    <message>
        <source>delete a device (and its share)</source>
        <translation>ein Gerät löschen (und seine Freigabe)</translation>
    </message>
    <message>
        <source>Deletes a device as the device manager does: after the confirmation, its network
share (for a shared device of this computer) and its entries in the spooler
configuration file. Its queue folder stays. The question&apos;s default answer is No.
When no default device is left, the device that takes its place in the list
becomes the default, as in the device manager.
</source>
        <translation>Löscht ein Gerät wie der Gerätemanager: nach der Bestätigung seine Netzwerkfreigabe
(bei einem freigegebenen Gerät dieses Computers) und seine Einträge in der
Spooler-Konfigurationsdatei. Sein Warteschlangenordner bleibt. Die Frage ist mit Nein
vorbelegt. Bleibt kein Standardgerät, wird das Gerät, das seinen Platz in der Liste
einnimmt, zum Standardgerät, wie im Gerätemanager.
</translation>
    </message>
    <message>
        <source>change a device&apos;s communication settings</source>
        <translation>die Kommunikationseinstellungen eines Geräts ändern</translation>
    </message>
    <message>
        <source>offer to remove computers that did not answer</source>
        <translation>anbieten, Computer zu entfernen, die nicht geantwortet haben</translation>
    </message>
    <message>
        <source>Offers to remove each computer whose devices could not be read, as the device manager
does when it opens. The file is backed up to Zeq.bak first.
</source>
        <translation>Bietet an, jeden Computer zu entfernen, dessen Geräte nicht gelesen werden konnten, wie
der Gerätemanager beim Öffnen. Die Datei wird zuvor in Zeq.bak gesichert.
</translation>
    </message>
    <message>
        <source>open the properties wizard of one device</source>
        <translation>den Eigenschaften-Assistenten eines Geräts öffnen</translation>
    </message>
    <message>
        <source>Opens the communication settings of the device QUEUE on COMPUTER (&quot;&quot; for this computer).
Needs a desktop session. Exit status 1 when the wizard is cancelled
or there is no such device.
</source>
        <translation>Öffnet die Kommunikationseinstellungen des Geräts QUEUE auf COMPUTER (&quot;&quot; für diesen Computer).
Braucht eine Desktop-Sitzung. Exit-Status 1, wenn der Assistent abgebrochen wird
oder es das Gerät nicht gibt.
</translation>
    </message>
    <message>
        <source>print the spooler&apos;s change notices as they come</source>
        <translation>die Änderungsmeldungen an den Spooler ausgeben, sobald sie kommen</translation>
    </message>
    <message>
        <source>Owns the spooler&apos;s bus name org.outrig.OutputSpoolboard and prints each change notice:
  notice message=1025 first=LEVEL second=0
It ends after N notices (--count), when MS milliseconds have passed (--timeout-ms),
or on Ctrl-C. Exit status 0 when the notices asked for came (with --timeout-ms
alone: when at least one came), 1 when the time ran out first or the name is
owned by another program, 130 after Ctrl-C.
</source>
        <translation>Belegt den Busnamen des Spoolers org.outrig.OutputSpoolboard und gibt jede
Änderungsmeldung aus:
  notice message=1025 first=LEVEL second=0
Es endet nach N Meldungen (--count), nach MS Millisekunden (--timeout-ms) oder mit
Strg-C. Exit-Status 0, wenn die verlangten Meldungen kamen (mit --timeout-ms allein:
wenn mindestens eine kam), 1, wenn zuerst die Zeit ablief oder ein anderes Programm
den Namen belegt, 130 nach Strg-C.
</translation>
    </message>
    <message>
        <source>end after N notices</source>
        <translation>nach N Meldungen enden</translation>
    </message>
    <message>
        <source>end after MS milliseconds</source>
        <translation>nach MS Millisekunden enden</translation>
    </message>
    <message>
        <source>list the servers of the network</source>
        <translation>die Server des Netzwerks auflisten</translation>
    </message>
    <message>
        <source>Walks the network and prints every computer it finds, one a line, as it finds it:
those of the SMB browse lists, of WS-Discovery and of DNS-SD (_smb._tcp), each once.
--json also gives each computer&apos;s workgroup or domain, the sources that found it
and its addresses.
Ctrl-C stops the walk; the servers found so far stay printed.
A branch that cannot be read asks whether to go on (--yes: go on, --no: stop).
Exit status 1 when the network itself cannot be read, 130 after Ctrl-C.
</source>
        <translation>Durchläuft das Netzwerk und gibt jeden gefundenen Computer aus, einen je Zeile, sobald
er gefunden ist: die der SMB-Suchlisten, von WS-Discovery und von DNS-SD (_smb._tcp),
jeden einmal. --json nennt auch die Arbeitsgruppe oder Domäne jedes Computers, die
Quellen, die ihn fanden, und seine Adressen.
Strg-C hält den Durchlauf an; die bis dahin gefundenen Server bleiben ausgegeben.
Ein Zweig, der nicht gelesen werden kann, fragt, ob es weitergehen soll (--yes: weiter,
--no: anhalten). Exit-Status 1, wenn das Netzwerk selbst nicht gelesen werden kann,
130 nach Strg-C.
</translation>
    </message>
    <message>
        <source>list the shared queues of another computer</source>
        <translation>die freigegebenen Warteschlangen eines anderen Computers auflisten</translation>
    </message>
    <message>
        <source>Lists the shared queues of the computer NAME (read from its ZEQ share) that the
network page would offer for the kind.
</source>
        <translation>Listet die freigegebenen Warteschlangen des Computers NAME (aus seiner Freigabe ZEQ
gelesen) auf, die die Netzwerkseite für die Art anbieten würde.
</translation>
    </message>
    <message>
        <source>add a shared queue of another computer as a device</source>
        <translation>eine freigegebene Warteschlange eines anderen Computers als Gerät hinzufügen</translation>
    </message>
    <message>
        <source>Adds the shared queue QUEUE of the computer NAME as a remote device of this
computer, with its definition copied from NAME&apos;s spooler configuration file.
A missing spooler configuration file is made first, in the same run.
</source>
        <translation>Fügt die freigegebene Warteschlange QUEUE des Computers NAME als entferntes Gerät
dieses Computers hinzu; ihre Definition wird aus der Spooler-Konfigurationsdatei
von NAME kopiert. Fehlt die Spooler-Konfigurationsdatei, wird sie im selben Lauf
zuerst angelegt.
</translation>
    </message>
    <message>
        <source>show the user-configuration and spooler folders and files</source>
        <translation>die Ordner und Dateien der Benutzerkonfiguration und des Spoolers zeigen</translation>
    </message>
    <message>
        <source>Prints, one per line and in this order:
  the user-configuration folder (created when missing)
  the spooler folder
  the spooler configuration file
  the driver folder (driver files of plotters and printers)
  the driver folder of engravers (the one of the module the program loads)
</source>
        <translation>Gibt aus, einen je Zeile und in dieser Reihenfolge:
  den Ordner der Benutzerkonfiguration (wird angelegt, wenn er fehlt)
  den Spooler-Ordner
  die Spooler-Konfigurationsdatei
  den Treiberordner (Treiberdateien der Plotter und Drucker)
  den Treiberordner der Graviermaschinen (den des Moduls, das das Programm lädt)
</translation>
    </message>
    <message>
        <source>words and output are the file&apos;s own bytes (any byte 0x01-0xFF), not converted</source>
        <translation>Wörter und Ausgabe sind die eigenen Bytes der Datei (jedes Byte 0x01-0xFF), nicht umgewandelt</translation>
    </message>
    <message>
        <source>read and change INI values (get, keys, sections, set, delete-...)</source>
        <translation>INI-Werte lesen und ändern (get, keys, sections, set, delete-...)</translation>
    </message>
    <message>
        <source>Reads or changes a value of an INI file with the rules of the whole system:
section and key names match without regard to case, a missing file, section
or key reads as DEFAULT (empty when not given), and writes keep every other
line of the file. FILE is a path, or a bare file name in the user-configuration
folder (see &apos;outrig paths&apos;). Reading creates nothing; a change creates the
file&apos;s folder when missing.

get prints the value, keys and sections print one name per line. Words are
read as UTF-8 and stored in the file&apos;s code page (that of your language, or
OUTRIG_CODEPAGE); a character it cannot hold is refused. A refused or failed change exits with status 1. A word that
begins with &apos;-&apos; follows &apos;--&apos;.

--raw, before or after the action, takes SECTION, KEY, VALUE and DEFAULT as the
file&apos;s own bytes and prints the file&apos;s bytes unconverted, so that scripts can
handle any byte 0x01-0xFF.
</source>
        <translation>Liest oder ändert einen Wert einer INI-Datei nach den Regeln des ganzen Systems:
Abschnitts- und Schlüsselnamen passen ohne Rücksicht auf Groß- und Kleinschreibung,
eine fehlende Datei, ein fehlender Abschnitt oder Schlüssel liest sich als DEFAULT
(leer ohne Angabe), und Schreiben erhält jede andere Zeile der Datei. FILE ist ein
Pfad oder ein bloßer Dateiname im Ordner der Benutzerkonfiguration (siehe
&apos;outrig paths&apos;). Lesen legt nichts an; eine Änderung legt den Ordner der Datei an,
wenn er fehlt.

get gibt den Wert aus, keys und sections geben einen Namen je Zeile aus. Wörter
werden als UTF-8 gelesen und in der Codepage der Datei gespeichert (der Ihrer Sprache
oder OUTRIG_CODEPAGE); ein Zeichen, das sie nicht fassen kann, wird abgelehnt. Eine abgelehnte oder gescheiterte
Änderung endet mit Status 1. Ein Wort, das mit &apos;-&apos; beginnt, folgt auf &apos;--&apos;.

--raw, vor oder nach der Aktion, nimmt SECTION, KEY, VALUE und DEFAULT als die
eigenen Bytes der Datei und gibt die Bytes der Datei unverändert aus, damit Skripte
jedes Byte 0x01-0xFF verarbeiten können.
</translation>
    </message>
    <message>
        <source>write the devices as a JSON document</source>
        <translation>die Geräte als JSON-Dokument schreiben</translation>
    </message>
    <message>
        <source>Writes the devices of the spooler configuration file as a JSON document: each
device with its section (entry, definition, communication settings), its RIP
queue, the computers they belong to and the default devices.
</source>
        <translation>Schreibt die Geräte der Spooler-Konfigurationsdatei als JSON-Dokument: jedes Gerät
mit seinem Abschnitt (Eintrag, Definition, Kommunikationseinstellungen), seiner
RIP-Warteschlange, den Computern, zu denen sie gehören, und den Standardgeräten.
</translation>
    </message>
    <message>
        <source>only the devices of that kind (all when not given)</source>
        <translation>nur die Geräte dieser Art (ohne Angabe alle)</translation>
    </message>
    <message>
        <source>read FILE instead of your own spooler configuration file</source>
        <translation>FILE statt Ihrer eigenen Spooler-Konfigurationsdatei lesen</translation>
    </message>
    <message>
        <source>write the document to FILE (standard output when not given)</source>
        <translation>das Dokument nach FILE schreiben (ohne Angabe auf die Standardausgabe)</translation>
    </message>
    <message>
        <source>add the devices of an exported document</source>
        <translation>die Geräte eines exportierten Dokuments hinzufügen</translation>
    </message>
    <message>
        <source>Adds the devices of a document made by &apos;outrig export&apos; to the spooler
configuration file. Every name and value is checked first, as adding and
connecting a device check them; then everything is written at once, or
nothing when something is refused. FILE &apos;-&apos; reads standard input.
Without --skip-existing or --replace, a device already in the file refuses the import.
</source>
        <translation>Fügt die Geräte eines mit &apos;outrig export&apos; erstellten Dokuments der
Spooler-Konfigurationsdatei hinzu. Jeder Name und Wert wird zuerst geprüft, wie beim
Hinzufügen und Verbinden eines Geräts; dann wird alles auf einmal geschrieben, oder
nichts, wenn etwas abgelehnt wird. FILE &apos;-&apos; liest die Standardeingabe.
Ohne --skip-existing oder --replace lehnt ein schon vorhandenes Gerät den Import ab.
</translation>
    </message>
    <message>
        <source>write into FILE instead of your own spooler configuration file</source>
        <translation>in FILE statt in Ihre eigene Spooler-Konfigurationsdatei schreiben</translation>
    </message>
    <message>
        <source>check and say what would be imported; write nothing</source>
        <translation>prüfen und sagen, was importiert würde; nichts schreiben</translation>
    </message>
    <message>
        <source>leave devices that are already in the file as they are</source>
        <translation>Geräte, die schon in der Datei sind, lassen, wie sie sind</translation>
    </message>
    <message>
        <source>replace devices that are already in the file</source>
        <translation>Geräte ersetzen, die schon in der Datei sind</translation>
    </message>
    <message>
        <source>done</source>
        <translation>erledigt</translation>
    </message>
    <message>
        <source>failed or refused</source>
        <translation>gescheitert oder abgelehnt</translation>
    </message>
    <message>
        <source>bad usage</source>
        <translation>falscher Aufruf</translation>
    </message>
    <message>
        <source>interrupted (Ctrl-C)</source>
        <translation>unterbrochen (Strg-C)</translation>
    </message>
    <message>
        <source>print JSON (the schema is in the README)</source>
        <translation>JSON ausgeben (das Schema steht im README)</translation>
    </message>
    <message>
        <source>the kind of devices (Plot when not given)</source>
        <translation>die Art der Geräte (ohne Angabe Plot)</translation>
    </message>
    <message>
        <source>work on FILE instead of your own spooler configuration file</source>
        <translation>mit FILE statt mit Ihrer eigenen Spooler-Konfigurationsdatei arbeiten</translation>
    </message>
    <message>
        <source>the device&apos;s computer, when queues of several share the name</source>
        <translation>der Computer des Geräts, wenn Warteschlangen mehrerer Computer den Namen teilen</translation>
    </message>
    <message>
        <source>answer yes to every question</source>
        <translation>jede Frage mit Ja beantworten</translation>
    </message>
    <message>
        <source>answer no to every question</source>
        <translation>jede Frage mit Nein beantworten</translation>
    </message>
    <message>
        <source>the list the device is added to, whose kind it takes (Print for --protocol lan-printer, else Plot, when not given)</source>
        <translation>die Liste, zu der das Gerät hinzugefügt wird und deren Art es annimmt (ohne Angabe Print bei --protocol lan-printer, sonst Plot)</translation>
    </message>
    <message>
        <source>Changes the communication settings of a device of this computer, as its properties
page does, by the page&apos;s rules. KEY is one of:
  Line=PORT  CDriver=DRIVER  Baud=9600|14400|19200|38400|57600|115200
  Parity=None|Odd|Even  DataBits=7|8  StopBits=1|2
  Dtr=on|off  Rts=on|off  CtsRts=on|off  XonXoff=on|off
  TCPIPAddress=ADDRESS  TCPIPPort=1..65535
  OUTPUT=FOLDER  NESTINGOUTPUT=FOLDER  TIME=1..9999  ALGO=Tessel2|TesselPro  EXE=*.mrk|*.dsp
PORT: one of &apos;outrig ports&apos;, COMn:, LPTn:, TCP/IP, Ethernet to Parallel, SCSI, FILE:.
DRIVER: HPGL-LIN, Gerber, Lectra, VantJet or one of &apos;outrig printers&apos;.
A changed CDriver also changes the device&apos;s server program.
</source>
        <translation>Ändert die Kommunikationseinstellungen eines Geräts dieses Computers wie seine
Eigenschaftsseite, nach deren Regeln. KEY ist eines von:
  Line=PORT  CDriver=DRIVER  Baud=9600|14400|19200|38400|57600|115200
  Parity=None|Odd|Even  DataBits=7|8  StopBits=1|2
  Dtr=on|off  Rts=on|off  CtsRts=on|off  XonXoff=on|off
  TCPIPAddress=ADDRESS  TCPIPPort=1..65535
  OUTPUT=FOLDER  NESTINGOUTPUT=FOLDER  TIME=1..9999  ALGO=Tessel2|TesselPro  EXE=*.mrk|*.dsp
PORT: einer aus &apos;outrig ports&apos;, COMn:, LPTn:, TCP/IP, Ethernet to Parallel, SCSI, FILE:.
DRIVER: HPGL-LIN, Gerber, Lectra, VantJet oder einer aus &apos;outrig printers&apos;.
Ein geänderter CDriver ändert auch das Serverprogramm des Geräts.
</translation>
    </message>
    <message>
        <source>outrig: %1=%2 is refused: it must be a whole number of milliseconds from 100 to 60000; %3 is used instead
</source>
        <translation>outrig: %1=%2 wird abgelehnt: Der Wert muss eine ganze Zahl von Millisekunden von 100 bis 60000 sein; stattdessen gilt %3
</translation>
    </message>
    <message>
        <source>the --config path</source>
        <translation>der Pfad von --config</translation>
    </message>
    <message>
        <source>the computer name</source>
        <translation>der Computername</translation>
    </message>
    <message>
        <source>the argument</source>
        <translation>das Argument</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>outrig: unknown command &apos;%1&apos;

%2</source>
        <translation>outrig: unbekannter Befehl &apos;%1&apos;

%2</translation>
    </message>
    <message>
        <source>outrig help: no help on &apos;%1 %2&apos;
</source>
        <translation>outrig help: keine Hilfe zu &apos;%1 %2&apos;
</translation>
    </message>
    <message>
        <source>%1 takes no value</source>
        <translation>%1 erwartet keinen Wert</translation>
    </message>
    <message>
        <source>%1: a whole number from %2 to %3, not &apos;%4&apos;</source>
        <translation>%1: eine ganze Zahl von %2 bis %3, nicht &apos;%4&apos;</translation>
    </message>
    <message>
        <source>%1: %2, not &apos;%3&apos;</source>
        <translation>%1: %2, nicht &apos;%3&apos;</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>unbekannte Option &apos;%1&apos;</translation>
    </message>
    <message>
        <source>%1 needs a value (%2)</source>
        <translation>%1 braucht einen Wert (%2)</translation>
    </message>
    <message>
        <source>%1 and %2 cannot both be given</source>
        <translation>%1 und %2 können nicht zusammen angegeben werden</translation>
    </message>
    <message>
        <source>%1 is required</source>
        <translation>%1 ist erforderlich</translation>
    </message>
    <message>
        <source>missing %1</source>
        <translation>%1 fehlt</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>unerwartetes Argument &apos;%1&apos;</translation>
    </message>
    <message>
        <source>outrig %1: %2

%3Run &apos;outrig %1 --help&apos; for more.
</source>
        <translation>outrig %1: %2

%3&apos;outrig %1 --help&apos; zeigt mehr.
</translation>
    </message>
    <message>
        <source>outrig %1: unknown action &apos;%2&apos;

%3</source>
        <translation>outrig %1: unbekannte Aktion &apos;%2&apos;

%3</translation>
    </message>
    <message>
        <source>the %1</source>
        <translation>der Wert von %1</translation>
    </message>
    <message>
        <source>the word</source>
        <translation>das Wort</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>FILE is empty</source>
        <translation>FILE ist leer</translation>
    </message>
    <message>
        <source>the file name</source>
        <translation>der Dateiname</translation>
    </message>
    <message>
        <source>the section</source>
        <translation>der Abschnitt</translation>
    </message>
    <message>
        <source>the key</source>
        <translation>der Schlüssel</translation>
    </message>
    <message>
        <source>the default</source>
        <translation>der Vorgabewert</translation>
    </message>
    <message>
        <source>the value</source>
        <translation>der Wert</translation>
    </message>
    <message>
        <source>print a value</source>
        <translation>einen Wert ausgeben</translation>
    </message>
    <message>
        <source>print the keys of a section</source>
        <translation>die Schlüssel eines Abschnitts ausgeben</translation>
    </message>
    <message>
        <source>print the sections of a file</source>
        <translation>die Abschnitte einer Datei ausgeben</translation>
    </message>
    <message>
        <source>set a value</source>
        <translation>einen Wert setzen</translation>
    </message>
    <message>
        <source>delete a key</source>
        <translation>einen Schlüssel löschen</translation>
    </message>
    <message>
        <source>delete a section</source>
        <translation>einen Abschnitt löschen</translation>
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
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Driver</source>
        <translation>Treiber</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>Queue folder</source>
        <translation>Warteschlangenordner</translation>
    </message>
    <message>
        <source>Network folder</source>
        <translation>Netzwerkordner</translation>
    </message>
    <message>
        <source>Model path</source>
        <translation>Modellpfad</translation>
    </message>
    <message>
        <source>RIP queue</source>
        <translation>RIP-Warteschlange</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Anschluss</translation>
    </message>
    <message>
        <source>Communication driver</source>
        <translation>Kommunikationstreiber</translation>
    </message>
    <message>
        <source>Baud rate</source>
        <translation>Baudrate</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>Parität</translation>
    </message>
    <message>
        <source>Data bits</source>
        <translation>Datenbits</translation>
    </message>
    <message>
        <source>Stop bits</source>
        <translation>Stoppbits</translation>
    </message>
    <message>
        <source>DTR signal</source>
        <translation>DTR-Signal</translation>
    </message>
    <message>
        <source>RTS signal</source>
        <translation>RTS-Signal</translation>
    </message>
    <message>
        <source>CTS/RTS</source>
        <translation>CTS/RTS</translation>
    </message>
    <message>
        <source>XON/XOFF</source>
        <translation>XON/XOFF</translation>
    </message>
    <message>
        <source>TCP/IP address</source>
        <translation>TCP/IP-Adresse</translation>
    </message>
    <message>
        <source>TCP/IP port</source>
        <translation>TCP/IP-Port</translation>
    </message>
    <message>
        <source>SCSI auto scan</source>
        <translation>SCSI-Suchlauf</translation>
    </message>
    <message>
        <source>SCSI adapter</source>
        <translation>SCSI-Adapter</translation>
    </message>
    <message>
        <source>SCSI printer id</source>
        <translation>SCSI-Drucker-ID</translation>
    </message>
    <message>
        <source>File target</source>
        <translation>Dateiziel</translation>
    </message>
    <message>
        <source>%1:</source>
        <translation>%1:</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(keine)</translation>
    </message>
    <message>
        <source>the devices of computer %1 could not be read from its shared folder ZEQ; &apos;outrig forget-unreachable&apos; offers to remove it</source>
        <translation>die Geräte des Computers %1 konnten nicht aus seinem freigegebenen Ordner ZEQ gelesen werden; &apos;outrig forget-unreachable&apos; bietet an, ihn zu entfernen</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>Entfernt</translation>
    </message>
    <message>
        <source>Communication settings:
</source>
        <translation>Kommunikationseinstellungen:
</translation>
    </message>
    <message>
        <source>  (cannot be read from %1)
</source>
        <translation>  (können nicht aus %1 gelesen werden)
</translation>
    </message>
    <message>
        <source>Default %1 device: %2
</source>
        <translation>Standardgerät der Art %1: %2
</translation>
    </message>
    <message>
        <source>nothing was deleted</source>
        <translation>nichts wurde gelöscht</translation>
    </message>
    <message>
        <source>the device was not deleted: %1</source>
        <translation>das Gerät wurde nicht gelöscht: %1</translation>
    </message>
    <message>
        <source>Deleted %1.
</source>
        <translation>%1 gelöscht.
</translation>
    </message>
    <message>
        <source>There is no default %1 device now (&apos;outrig default QUEUE&apos; sets one).
</source>
        <translation>Es gibt jetzt kein Standardgerät der Art %1 (&apos;outrig default QUEUE&apos; legt eines fest).
</translation>
    </message>
    <message>
        <source>outrig settings: &apos;%1&apos; is not KEY=VALUE with a known KEY

%2</source>
        <translation>outrig settings: &apos;%1&apos; ist nicht KEY=VALUE mit einem bekannten KEY

%2</translation>
    </message>
    <message>
        <source>the settings of %1 cannot be read from %2</source>
        <translation>die Einstellungen von %1 können nicht aus %2 gelesen werden</translation>
    </message>
    <message>
        <source>the settings of %1 were not saved: %2</source>
        <translation>die Einstellungen von %1 wurden nicht gespeichert: %2</translation>
    </message>
    <message>
        <source>Changed the settings of %1.
</source>
        <translation>Die Einstellungen von %1 wurden geändert.
</translation>
    </message>
    <message>
        <source>No change to the settings of %1.
</source>
        <translation>Die Einstellungen von %1 bleiben unverändert.
</translation>
    </message>
    <message>
        <source>Every computer answered; nothing to remove.
</source>
        <translation>Jeder Computer hat geantwortet; nichts zu entfernen.
</translation>
    </message>
    <message>
        <source>%1: removed
</source>
        <translation>%1: entfernt
</translation>
    </message>
    <message>
        <source>%1: kept
</source>
        <translation>%1: behalten
</translation>
    </message>
    <message>
        <source>a removal could not be written to %1%2</source>
        <translation>eine Entfernung konnte nicht in %1 geschrieben werden%2</translation>
    </message>
    <message>
        <source>Added %1 (%2, %3) on the printer %4 (port %5); queue folder %6
</source>
        <translation>%1 hinzugefügt (%2, %3) am Drucker %4 (Anschluss %5); Warteschlangenordner %6
</translation>
    </message>
    <message>
        <source>Added %1 (%2, %3) on the printer %4; queue folder %5
</source>
        <translation>%1 hinzugefügt (%2, %3) am Drucker %4; Warteschlangenordner %5
</translation>
    </message>
    <message>
        <source>Added %1 (%2, %3) on %4; queue folder %5
</source>
        <translation>%1 hinzugefügt (%2, %3) an %4; Warteschlangenordner %5
</translation>
    </message>
    <message>
        <source>Added %1 (%2, %3); queue folder %4
</source>
        <translation>%1 hinzugefügt (%2, %3); Warteschlangenordner %4
</translation>
    </message>
    <message>
        <source>Shared as %1
</source>
        <translation>Freigegeben als %1
</translation>
    </message>
    <message>
        <source>--share: this computer cannot share folders</source>
        <translation>--share: dieser Computer kann keine Ordner freigeben</translation>
    </message>
    <message>
        <source>the queue folder %1 cannot be made: %2</source>
        <translation>der Warteschlangenordner %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>the device was added, but its queue folder was not shared</source>
        <translation>das Gerät wurde hinzugefügt, aber sein Warteschlangenordner wurde nicht freigegeben</translation>
    </message>
    <message>
        <source>%1; is cupsd running (or CUPS_SERVER set to the right server)?</source>
        <translation>%1; läuft cupsd (oder ist CUPS_SERVER auf den richtigen Server gesetzt)?</translation>
    </message>
    <message>
        <source>left out %1 printer whose name the file&apos;s code page (%3) cannot hold: %2</source>
        <translation>%1 Drucker ausgelassen, dessen Namen die Codepage der Datei (%3) nicht darstellen kann: %2</translation>
    </message>
    <message>
        <source>left out %1 printers whose name the file&apos;s code page (%3) cannot hold: %2</source>
        <translation>%1 Drucker ausgelassen, deren Namen die Codepage der Datei (%3) nicht darstellen kann: %2</translation>
    </message>
    <message>
        <source>the print system knows no printer (lpadmin or the printer settings add one)</source>
        <translation>das Drucksystem kennt keinen Drucker (lpadmin oder die Druckereinstellungen fügen einen hinzu)</translation>
    </message>
    <message>
        <source>the DTR signal on</source>
        <translation>das DTR-Signal ein</translation>
    </message>
    <message>
        <source>the DTR signal off</source>
        <translation>das DTR-Signal aus</translation>
    </message>
    <message>
        <source>the RTS signal on</source>
        <translation>das RTS-Signal ein</translation>
    </message>
    <message>
        <source>the RTS signal off</source>
        <translation>das RTS-Signal aus</translation>
    </message>
    <message>
        <source>CTS/RTS handshake on</source>
        <translation>CTS/RTS-Handshake ein</translation>
    </message>
    <message>
        <source>CTS/RTS handshake off</source>
        <translation>CTS/RTS-Handshake aus</translation>
    </message>
    <message>
        <source>XON/XOFF handshake on</source>
        <translation>XON/XOFF-Handshake ein</translation>
    </message>
    <message>
        <source>XON/XOFF handshake off</source>
        <translation>XON/XOFF-Handshake aus</translation>
    </message>
    <message>
        <source>  fix: %1
</source>
        <translation>  Reparatur: %1
</translation>
    </message>
    <message>
        <source>no problems found in %1
</source>
        <translation>keine Probleme in %1 gefunden
</translation>
    </message>
    <message>
        <source>%1 problem found in %2
</source>
        <translation>%1 Problem in %2 gefunden
</translation>
    </message>
    <message>
        <source>%1 problems found in %2
</source>
        <translation>%1 Probleme in %2 gefunden
</translation>
    </message>
    <message>
        <source>%1 problem found in %2 (%3 with a repair: outrig check --fix)
</source>
        <translation>%1 Problem in %2 gefunden (%3 mit einer Reparatur: outrig check --fix)
</translation>
    </message>
    <message>
        <source>%1 problems found in %2 (%3 with a repair: outrig check --fix)
</source>
        <translation>%1 Probleme in %2 gefunden (%3 mit einer Reparatur: outrig check --fix)
</translation>
    </message>
    <message>
        <source>outrig check: --yes and --no answer the questions of --fix

%1</source>
        <translation>outrig check: --yes und --no beantworten die Fragen von --fix

%1</translation>
    </message>
    <message>
        <source>no backup of %1 could be made (%2); nothing was changed</source>
        <translation>von %1 konnte keine Sicherung angelegt werden (%2); nichts wurde geändert</translation>
    </message>
    <message>
        <source>backup written to %1</source>
        <translation>Sicherung nach %1 geschrieben</translation>
    </message>
    <message>
        <source>%1
Repair: %2?</source>
        <translation>%1
Reparieren: %2?</translation>
    </message>
    <message>
        <source>
after the repairs:
</source>
        <translation>
nach den Reparaturen:
</translation>
    </message>
    <message>
        <source>%1: the device manager needs a desktop session (an X11 or Wayland display), and neither DISPLAY nor WAYLAND_DISPLAY is set; &apos;outrig --help&apos; lists the commands that work without one
</source>
        <translation>%1: der Gerätemanager braucht eine Desktop-Sitzung (eine X11- oder Wayland-Anzeige), und weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt; &apos;outrig --help&apos; nennt die Befehle, die ohne sie auskommen
</translation>
    </message>
    <message>
        <source>no %1 device &apos;%2&apos; on computer &apos;%3&apos; in %4 (&apos;outrig list&apos; shows the devices)</source>
        <translation>kein Gerät der Art %1 namens &apos;%2&apos; auf dem Computer &apos;%3&apos; in %4 (&apos;outrig list&apos; zeigt die Geräte)</translation>
    </message>
    <message>
        <source>cannot watch for Ctrl-C: %1</source>
        <translation>Strg-C kann nicht überwacht werden: %1</translation>
    </message>
    <message>
        <source>%1 of %2 notices came within %3 ms</source>
        <translation>%1 von %2 Meldungen kamen innerhalb von %3 ms</translation>
    </message>
    <message>
        <source>no notice came within %1 ms</source>
        <translation>innerhalb von %1 ms kam keine Meldung</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>angehalten</translation>
    </message>
    <message>
        <source>the network could not be read</source>
        <translation>das Netzwerk konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a computer name</source>
        <translation>&apos;%1&apos; ist kein Computername</translation>
    </message>
    <message>
        <source>%1 is this computer: a device of this computer is added with &apos;outrig add&apos;</source>
        <translation>%1 ist dieser Computer: ein Gerät dieses Computers wird mit &apos;outrig add&apos; hinzugefügt</translation>
    </message>
    <message>
        <source>computer %1 shares no %2 queue &apos;%3&apos; (&apos;outrig remote %1&apos; lists its queues)</source>
        <translation>der Computer %1 gibt keine Warteschlange der Art %2 namens &apos;%3&apos; frei (&apos;outrig remote %1&apos; nennt seine Warteschlangen)</translation>
    </message>
    <message>
        <source>connected %1
</source>
        <translation>%1 verbunden
</translation>
    </message>
    <message>
        <source>the user-configuration folder is unknown (is HOME set?)</source>
        <translation>der Benutzerkonfigurationsordner ist unbekannt (ist HOME gesetzt?)</translation>
    </message>
    <message>
        <source>%1 needs a file name</source>
        <translation>%1 braucht einen Dateinamen</translation>
    </message>
    <message>
        <source>%1 device written to %2</source>
        <translation>%1 Gerät nach %2 geschrieben</translation>
    </message>
    <message>
        <source>%1 devices written to %2</source>
        <translation>%1 Geräte nach %2 geschrieben</translation>
    </message>
    <message>
        <source>the document to import is missing</source>
        <translation>das zu importierende Dokument fehlt</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>there is no such file</source>
        <translation>diese Datei gibt es nicht</translation>
    </message>
    <message>
        <source>%1 is refused: %2; nothing was written</source>
        <translation>%1 wird abgelehnt: %2; nichts wurde geschrieben</translation>
    </message>
    <message>
        <source>would import %1
</source>
        <translation>würde %1 importieren
</translation>
    </message>
    <message>
        <source>imported %1
</source>
        <translation>%1 importiert
</translation>
    </message>
    <message>
        <source>skipped %1 (already there)
</source>
        <translation>%1 übersprungen (schon vorhanden)
</translation>
    </message>
    <message>
        <source>the standard input holds more than %1, the most that is read; nothing was written</source>
        <translation>die Standardeingabe enthält mehr als %1, das Höchste, was gelesen wird; nichts wurde geschrieben</translation>
    </message>
    <message>
        <source>%1 is %2; at most %3 are read; nothing was written</source>
        <translation>%1 ist %2 groß; höchstens %3 werden gelesen; nichts wurde geschrieben</translation>
    </message>
    <message>
        <source>outrig %1: stopped by an unexpected fault (%2); nothing more was done
</source>
        <translation>outrig %1: durch einen unerwarteten Fehler angehalten (%2); nichts weiter wurde getan
</translation>
    </message>
    <message>
        <source>  also: %1
</source>
        <translation>  außerdem: %1
</translation>
    </message>
    <message>
        <source>send a device a small test job and tell what stops it</source>
        <translation>einem Gerät einen kleinen Testauftrag senden und sagen, was ihn aufhält</translation>
    </message>
    <message>
        <source>Sends a device of this computer a small test job through its port with its stored
settings, and tells what happened and, when it did not work, why and how to fix it:
the port&apos;s device missing, a group&apos;s permission, another program holding the port,
a service grabbing USB adapters, the handshake, a refused or silent address.
The job moves nothing: the protocol&apos;s reset (HPGL-LIN: IN;), or nothing at all for
protocols without one. --plot sends a test plot instead (a square of 3 cm and the
device&apos;s name; a printer prints a test page), after asking. Nothing is written to
the spooler configuration file. Ctrl-C stops the test.
</source>
        <translation>Sendet einem Gerät dieses Computers einen kleinen Testauftrag über seinen Anschluss mit seinen
gespeicherten Einstellungen und sagt, was geschah und, wenn es nicht ging, warum und wie es zu
beheben ist: das Gerät des Anschlusses fehlt, die Berechtigung einer Gruppe, ein anderes Programm
hält den Anschluss, ein Dienst beansprucht USB-Adapter, der Handshake, eine abgelehnte oder stumme
Adresse. Der Auftrag bewegt nichts: der Reset des Protokolls (HPGL-LIN: IN;) oder gar nichts bei
Protokollen ohne einen solchen. --plot sendet stattdessen einen Testplot (ein Quadrat von 3 cm und
den Namen des Geräts; ein Drucker druckt eine Testseite), nach einer Rückfrage. Nichts wird in die
Spooler-Konfigurationsdatei geschrieben. Strg-C hält den Test an.
</translation>
    </message>
    <message>
        <source>send the test plot (or test page) that moves the tool, after asking</source>
        <translation>den Testplot (oder die Testseite) senden, der das Werkzeug bewegt, nach einer Rückfrage</translation>
    </message>
    <message>
        <source>--protocol lan-printer: the print system does not answer: %1</source>
        <translation>--protocol lan-printer: das Drucksystem antwortet nicht: %1</translation>
    </message>
    <message>
        <source>%1: the device manager needs a desktop session, and the display DISPLAY=%2 does not answer (no X server listens there); &apos;outrig --help&apos; lists the commands that work without one
</source>
        <translation>%1: die Geräteverwaltung braucht eine Desktop-Sitzung, und die Anzeige DISPLAY=%2 antwortet nicht (dort wartet kein X-Server); &apos;outrig --help&apos; nennt die Befehle, die ohne sie gehen
</translation>
    </message>
    <message>
        <source>the names of new USB adapters could not be kept: %1</source>
        <translation>die Namen neuer USB-Adapter konnten nicht behalten werden: %1</translation>
    </message>
    <message>
        <source>%1 is kept for %2, which is not plugged in now
</source>
        <translation>%1 bleibt für %2 reserviert, der jetzt nicht eingesteckt ist
</translation>
    </message>
    <message>
        <source>The ports the communication page offers, with their devices and what each one is.
A USB adapter keeps the name it was first given across unplugging, replugging and
restarts (kept in ~/.config/outrig/ports); the names kept for adapters that are not
plugged in now are listed after the ports.
</source>
        <translation>Die Anschlüsse, die die Kommunikationsseite anbietet, mit ihren Geräten und was jeder ist.
Ein USB-Adapter behält den Namen, den er zuerst bekam, über Aus- und Einstecken und
Neustarts hinweg (gespeichert in ~/.config/outrig/ports); die Namen, die für Adapter
reserviert sind, die jetzt nicht eingesteckt sind, folgen nach den Anschlüssen.
</translation>
    </message>
    <message>
        <source>  what to do: %1
</source>
        <translation>  zu tun: %1
</translation>
    </message>
    <message>
        <source>outrig: %1=%2 is refused: it must be a single-byte Windows code page (874, 1250 to 1258); the files are written in Windows-%3, the code page of your language
</source>
        <translation>outrig: %1=%2 wird abgelehnt: es muss eine Windows-Codepage mit einem Byte je Zeichen sein (874, 1250 bis 1258); die Dateien werden in Windows-%3 geschrieben, der Codepage Ihrer Sprache
</translation>
    </message>
    <message>
        <source>the longest the test may take, in milliseconds (5000 when not given)</source>
        <translation>die längste Zeit, die der Test dauern darf, in Millisekunden (5000, wenn nicht angegeben)</translation>
    </message>
    <message>
        <source>%1: skipped: --yes does not make or share a folder outside the spooler folder; run outrig check --fix without --yes to answer it yourself
</source>
        <translation>%1: übersprungen: --yes legt keinen Ordner außerhalb des Spooler-Ordners an und gibt keinen frei; führen Sie outrig check --fix ohne --yes aus, um selbst zu antworten
</translation>
    </message>
</context>
<context>
    <name>outrig::app::Module</name>
    <message>
        <source>outrig: OUTRIG_MODULE=%1 cannot be read: %2 (unset it to use the %3 of this installation)
</source>
        <translation>outrig: OUTRIG_MODULE=%1 kann nicht gelesen werden: %2 (ohne die Variable gilt die %3 dieser Installation)
</translation>
    </message>
    <message>
        <source>outrig: %1 not found (the program&apos;s own path is unknown); set OUTRIG_MODULE to its path
</source>
        <translation>outrig: %1 nicht gefunden (der eigene Pfad des Programms ist unbekannt); setzen Sie OUTRIG_MODULE auf ihren Pfad
</translation>
    </message>
    <message>
        <source>outrig: %1 not found (looked for %2); set OUTRIG_MODULE to its path
</source>
        <translation>outrig: %1 nicht gefunden (gesucht wurde %2); setzen Sie OUTRIG_MODULE auf ihren Pfad
</translation>
    </message>
    <message>
        <source>outrig: the module has no %1
</source>
        <translation>outrig: das Modul hat kein %1
</translation>
    </message>
    <message>
        <source>outrig: cannot load %1: %2
</source>
        <translation>outrig: %1 kann nicht geladen werden: %2
</translation>
    </message>
    <message>
        <source>outrig: %1 is not loaded: users other than its owner may change %2 (or it belongs to another user)
</source>
        <translation>outrig: %1 wird nicht geladen: andere Benutzer als sein Besitzer dürfen %2 ändern (oder es gehört einem anderen Benutzer)
</translation>
    </message>
</context>
<context>
    <name>std</name>
    <message>
        <source>Without a command, outrig opens the device manager on your spooler configuration.
</source>
        <translation>Ohne Befehl öffnet outrig den Gerätemanager mit Ihrer Spooler-Konfiguration.
</translation>
    </message>
    <message>
        <source>Commands:
</source>
        <translation>Befehle:
</translation>
    </message>
    <message>
        <source>Run &apos;outrig COMMAND --help&apos; (or &apos;outrig help COMMAND&apos;) for the options of a command.
</source>
        <translation>&apos;outrig COMMAND --help&apos; (oder &apos;outrig help COMMAND&apos;) zeigt die Optionen eines Befehls.
</translation>
    </message>
    <message>
        <source>Exit status:
</source>
        <translation>Exit-Status:
</translation>
    </message>
    <message>
        <source>Actions:
</source>
        <translation>Aktionen:
</translation>
    </message>
    <message>
        <source>show this help and exit</source>
        <translation>diese Hilfe zeigen und enden</translation>
    </message>
    <message>
        <source>Options:
</source>
        <translation>Optionen:
</translation>
    </message>
    <message>
        <source>Exit status:</source>
        <translation>Exit-Status:</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; holds a character that the file&apos;s code page (%3) cannot hold (or is not UTF-8 text); the file is left unchanged</source>
        <translation>%1 &quot;%2&quot; enthält ein Zeichen, das die Codepage der Datei (%3) nicht darstellen kann (oder ist kein UTF-8-Text); die Datei bleibt unverändert</translation>
    </message>
    <message>
        <source>no %1 device &apos;%2&apos; on computer &apos;%3&apos; in %4 (&apos;outrig list&apos; shows the devices)</source>
        <translation>kein Gerät der Art %1 namens &apos;%2&apos; auf dem Computer &apos;%3&apos; in %4 (&apos;outrig list&apos; zeigt die Geräte)</translation>
    </message>
    <message>
        <source>no %1 device &apos;%2&apos; in %3 (&apos;outrig list&apos; shows the devices)</source>
        <translation>kein Gerät der Art %1 namens &apos;%2&apos; in %3 (&apos;outrig list&apos; zeigt die Geräte)</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 oder %2</translation>
    </message>
    <message>
        <source>Run &apos;outrig %1 ACTION --help&apos; for the options of an action.
</source>
        <translation>&apos;outrig %1 ACTION --help&apos; zeigt die Optionen einer Aktion.
</translation>
    </message>
    <message>
        <source>%1 (%2 to %3)</source>
        <translation>%1 (%2 bis %3)</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>it is read-only for you (%1)</source>
        <translation>die Datei ist für Sie schreibgeschützt (%1)</translation>
    </message>
    <message>
        <source>cannot reach %1 (%2)</source>
        <translation>%1 ist nicht erreichbar (%2)</translation>
    </message>
    <message>
        <source>%1 is a file, not a folder</source>
        <translation>%1 ist eine Datei, kein Ordner</translation>
    </message>
    <message>
        <source>you may not write in %1 (%2)</source>
        <translation>Sie dürfen nicht in %1 schreiben (%2)</translation>
    </message>
    <message>
        <source>its folder %1 does not exist</source>
        <translation>der Ordner %1 ist nicht vorhanden</translation>
    </message>
    <message>
        <source>a section name must not be empty, hold a line break or &apos;]&apos;, or begin or end with a blank</source>
        <translation>ein Abschnittsname darf nicht leer sein, keinen Zeilenumbruch und kein &apos;]&apos; enthalten und nicht mit einem Leerzeichen beginnen oder enden</translation>
    </message>
    <message>
        <source>a key must not be empty, hold a line break or &apos;=&apos;, begin with &apos;;&apos; or &apos;[&apos;, or begin or end with a blank</source>
        <translation>ein Schlüssel darf nicht leer sein, keinen Zeilenumbruch und kein &apos;=&apos; enthalten, nicht mit &apos;;&apos; oder &apos;[&apos; beginnen und nicht mit einem Leerzeichen beginnen oder enden</translation>
    </message>
    <message>
        <source>a value must not hold a line break</source>
        <translation>ein Wert darf keinen Zeilenumbruch enthalten</translation>
    </message>
    <message>
        <source>no file is selected (the path is too long or the folder is unknown)</source>
        <translation>keine Datei ist gewählt (der Pfad ist zu lang oder der Ordner unbekannt)</translation>
    </message>
    <message>
        <source>the file on the other computer cannot be written</source>
        <translation>die Datei auf dem anderen Computer kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the file is read-only (the owner has no write permission)</source>
        <translation>die Datei ist schreibgeschützt (der Eigentümer hat kein Schreibrecht)</translation>
    </message>
    <message>
        <source>its folder %1 does not exist and could not be created</source>
        <translation>der Ordner %1 ist nicht vorhanden und konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>its folder %1 is not writable</source>
        <translation>in den Ordner %1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the file could not be written</source>
        <translation>die Datei konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>%1 is required</source>
        <translation>%1 ist erforderlich</translation>
    </message>
    <message>
        <source>%1 must not be empty</source>
        <translation>%1 darf nicht leer sein</translation>
    </message>
    <message>
        <source>--input, --output, --algorithm, --time and --marker-type need --nesting</source>
        <translation>--input, --output, --algorithm, --time und --marker-type brauchen --nesting</translation>
    </message>
    <message>
        <source>--printer needs --protocol lan-printer</source>
        <translation>--printer braucht --protocol lan-printer</translation>
    </message>
    <message>
        <source>--tcpip-address and --tcpip-port go together</source>
        <translation>--tcpip-address und --tcpip-port gehören zusammen</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(keine)</translation>
    </message>
    <message>
        <source>%1: one of %2</source>
        <translation>%1: einer von %2</translation>
    </message>
    <message>
        <source>--port: the port cannot be chosen for this protocol</source>
        <translation>--port: für dieses Protokoll kann kein Anschluss gewählt werden</translation>
    </message>
    <message>
        <source>--port: &apos;%1&apos; is not a port of this computer (ports: %2)</source>
        <translation>--port: &apos;%1&apos; ist kein Anschluss dieses Computers (Anschlüsse: %2)</translation>
    </message>
    <message>
        <source>the serial settings do not apply to this port and protocol</source>
        <translation>die seriellen Einstellungen gelten nicht für diesen Anschluss und dieses Protokoll</translation>
    </message>
    <message>
        <source>--printer: &apos;%1&apos; is not a printer of this computer (printers: %2)</source>
        <translation>--printer: &apos;%1&apos; ist kein Drucker dieses Computers (Drucker: %2)</translation>
    </message>
    <message>
        <source>--protocol lan-printer: this computer has no printer to print on</source>
        <translation>--protocol lan-printer: dieser Computer hat keinen Drucker, auf dem gedruckt werden könnte</translation>
    </message>
    <message>
        <source>a name cannot begin or end with a blank</source>
        <translation>ein Name kann nicht mit einem Leerzeichen beginnen oder enden</translation>
    </message>
    <message>
        <source>a name cannot begin with &apos;;&apos; (the file would read it as a comment)</source>
        <translation>ein Name kann nicht mit &apos;;&apos; beginnen (die Datei läse ihn als Kommentar)</translation>
    </message>
    <message>
        <source>a name cannot hold a line break</source>
        <translation>ein Name kann keinen Zeilenumbruch enthalten</translation>
    </message>
    <message>
        <source>&apos;%1&apos; cannot be in a name: the spooler configuration file cannot store \, ] or = in one</source>
        <translation>&apos;%1&apos; kann nicht in einem Namen stehen: die Spooler-Konfigurationsdatei kann \, ] und = darin nicht speichern</translation>
    </message>
    <message>
        <source>a name cannot be &apos;.&apos; or &apos;..&apos;</source>
        <translation>ein Name kann nicht &apos;.&apos; oder &apos;..&apos; sein</translation>
    </message>
    <message>
        <source>a name cannot begin with &apos;[&apos; (the file would read it as a section)</source>
        <translation>ein Name kann nicht mit &apos;[&apos; beginnen (die Datei läse ihn als Abschnitt)</translation>
    </message>
    <message>
        <source>a name cannot hold a control character</source>
        <translation>ein Name kann kein Steuerzeichen enthalten</translation>
    </message>
    <message>
        <source>--name &apos;%1&apos;: the name holds no character a queue folder can be named with (%2 are left out)</source>
        <translation>--name &apos;%1&apos;: der Name enthält kein Zeichen, mit dem ein Warteschlangenordner benannt werden kann (%2 werden weggelassen)</translation>
    </message>
    <message>
        <source>--name &apos;%1&apos;: %2 (character %3)</source>
        <translation>--name &apos;%1&apos;: %2 (Zeichen %3)</translation>
    </message>
    <message>
        <source>%1 is not offered: %2</source>
        <translation>%1 wird nicht angeboten: %2</translation>
    </message>
    <message>
        <source>%1: %2, not &apos;%3&apos;</source>
        <translation>%1: %2, nicht &apos;%3&apos;</translation>
    </message>
</context>
</TS>
