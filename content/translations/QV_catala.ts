<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ca_ES" sourcelanguage="es_ES">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Acerca de Quelvanto</source>
        <translation>Quant a Quelvanto</translation>
    </message>
    <message>
        <source>Cerrar</source>
        <translation>Tanca</translation>
    </message>
    <message>
        <source>Quelvanto %1</source>
        <translation>Quelvanto %1</translation>
    </message>
    <message>
        <source>Enseña a niños y niñas sordos a leer y escribir en español.</source>
        <translation>Ensenya a nens i nenes sords a llegir i escriure en castellà.</translation>
    </message>
    <message>
        <source>Licencia: GNU GPL, versión 3 o posterior. Es software libre: puede usarlo, estudiarlo, compartirlo y mejorarlo. Viene sin ninguna garantía.</source>
        <translation>Llicència: GNU GPL, versió 3 o posterior. És programari lliure: el podeu utilitzar, estudiar, compartir i millorar. Ve sense cap garantia.</translation>
    </message>
    <message>
        <source>Carpeta de datos: %1</source>
        <translation>Carpeta de dades: %1</translation>
    </message>
    <message>
        <source>Archivo de registro: %1</source>
        <translation>Fitxer de registre: %1</translation>
    </message>
</context>
<context>
    <name>AdmWindow</name>
    <message>
        <source>Agregar palabra</source>
        <translation>Afegeix una paraula</translation>
    </message>
    <message>
        <source>Editar palabra</source>
        <translation>Edita la paraula</translation>
    </message>
    <message>
        <source>Eliminar palabra</source>
        <translation>Elimina la paraula</translation>
    </message>
    <message>
        <source>Agregar categoría</source>
        <translation>Afegeix una categoria</translation>
    </message>
    <message>
        <source>Editar categoría</source>
        <translation>Edita la categoria</translation>
    </message>
    <message>
        <source>Eliminar categoría</source>
        <translation>Elimina la categoria</translation>
    </message>
    <message>
        <source>Ver palabras de esta categoría</source>
        <translation>Mostra les paraules d&apos;aquesta categoria</translation>
    </message>
    <message>
        <source>Letras</source>
        <translation>Lletres</translation>
    </message>
    <message>
        <source>Categorías</source>
        <translation>Categories</translation>
    </message>
    <message>
        <source>Progreso de los alumnos</source>
        <translation>Progrés dels alumnes</translation>
    </message>
    <message>
        <source>Copia de seguridad</source>
        <translation>Còpia de seguretat</translation>
    </message>
    <message>
        <source>Restaurar copia</source>
        <translation>Restaura una còpia</translation>
    </message>
    <message>
        <source>Administrador de Medios</source>
        <translation>Administrador de mitjans</translation>
    </message>
    <message>
        <source>Medios instalados</source>
        <translation>Mitjans instal·lats</translation>
    </message>
    <message>
        <source>Elegir dónde guardar la copia</source>
        <translation>Trieu on desar la còpia</translation>
    </message>
    <message>
        <source>La copia de seguridad se guardó en %1.</source>
        <translation>La còpia de seguretat s&apos;ha desat a %1.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>No se pudo hacer la copia de seguridad: %1</source>
        <translation>No s&apos;ha pogut fer la còpia de seguretat: %1</translation>
    </message>
    <message>
        <source>Elegir la copia que se restaura</source>
        <translation>Trieu la còpia que es restaura</translation>
    </message>
    <message>
        <source>La copia no se puede restaurar: %1 No se ha cambiado nada.</source>
        <translation>La còpia no es pot restaurar: %1 No s&apos;ha canviat res.</translation>
    </message>
    <message>
        <source>¿Reemplazar los usuarios, la configuración y las palabras actuales por los de la copia %1?
El estado actual se guardará como copia anterior.</source>
        <translation>Voleu reemplaçar els usuaris, la configuració i les paraules actuals pels de la còpia %1?
L&apos;estat actual es desarà com a còpia anterior.</translation>
    </message>
    <message>
        <source>La copia no se pudo restaurar: %1</source>
        <translation>La còpia no s&apos;ha pogut restaurar: %1</translation>
    </message>
    <message>
        <source>La copia se restauró. El estado anterior quedó guardado en %1.
Elija de nuevo el usuario.</source>
        <translation>La còpia s&apos;ha restaurat. L&apos;estat anterior s&apos;ha desat a %1.
Torneu a triar l&apos;usuari.</translation>
    </message>
    <message>
        <source>¿Está seguro de eliminar la palabra %1?
Todos los medios asociados con esta palabra serán eliminados.</source>
        <translation>Segur que voleu eliminar la paraula %1?
S&apos;eliminaran tots els mitjans associats a aquesta paraula.</translation>
    </message>
    <message>
        <source>La palabra %1 no ha podido ser eliminada.</source>
        <translation>No s&apos;ha pogut eliminar la paraula %1.</translation>
    </message>
    <message>
        <source>La palabra %1 ha sido eliminada exitosamente.</source>
        <translation>La paraula %1 s&apos;ha eliminat correctament.</translation>
    </message>
    <message>
        <source>Eliminar carpeta</source>
        <translation>Elimina la carpeta</translation>
    </message>
    <message>
        <source>La carpeta %1 no corresponde a ninguna palabra registrada.
¿Desea eliminar esta carpeta y los archivos que contiene?</source>
        <translation>La carpeta %1 no correspon a cap paraula registrada.
Voleu eliminar aquesta carpeta i els fitxers que conté?</translation>
    </message>
    <message>
        <source>La carpeta %1 ha sido eliminada exitosamente.</source>
        <translation>La carpeta %1 s&apos;ha eliminat correctament.</translation>
    </message>
    <message>
        <source>Eliminar letra</source>
        <translation>Elimina la lletra</translation>
    </message>
    <message numerus="yes">
        <source>¿Está seguro de eliminar la letra %1?
Todas las palabras y los medios asociados con esta letra serán eliminados (%n palabras).</source>
        <translation>
            <numerusform>Segur que voleu eliminar la lletra %1?
S&apos;eliminaran totes les paraules i els mitjans associats a aquesta lletra (%n paraula).</numerusform>
            <numerusform>Segur que voleu eliminar la lletra %1?
S&apos;eliminaran totes les paraules i els mitjans associats a aquesta lletra (%n paraules).</numerusform>
        </translation>
    </message>
    <message>
        <source>La letra %1 no ha podido ser eliminada; no se ha borrado nada.</source>
        <translation>No s&apos;ha pogut eliminar la lletra %1; no s&apos;ha esborrat res.</translation>
    </message>
    <message>
        <source>La letra %1 ha sido eliminada exitosamente.</source>
        <translation>La lletra %1 s&apos;ha eliminat correctament.</translation>
    </message>
    <message>
        <source>El directorio %1 no ha podido ser eliminado.</source>
        <translation>No s&apos;ha pogut eliminar el directori %1.</translation>
    </message>
    <message>
        <source>El directorio %1 no ha podido ser eliminado. Quedan: %2.</source>
        <translation>No s&apos;ha pogut eliminar el directori %1. Hi queden: %2.</translation>
    </message>
    <message>
        <source>¿Está seguro de eliminar la categoría %1?</source>
        <translation>Segur que voleu eliminar la categoria %1?</translation>
    </message>
    <message>
        <source>La categoría %1 ha sido eliminada exitosamente.</source>
        <translation>La categoria %1 s&apos;ha eliminat correctament.</translation>
    </message>
    <message>
        <source>Maestros</source>
        <translation>Mestres</translation>
    </message>
    <message>
        <source>Cambios</source>
        <translation>Canvis</translation>
    </message>
    <message>
        <source>Cerrar sesión de maestro</source>
        <translation>Tanca la sessió de mestre</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel·la</translation>
    </message>
    <message>
        <source>Copiando la base de datos y los medios…</source>
        <translation>S&apos;estan copiant la base de dades i els mitjans…</translation>
    </message>
    <message>
        <source>La copia de seguridad se canceló; no se ha guardado nada.</source>
        <translation>S&apos;ha cancel·lat la còpia de seguretat; no s&apos;ha desat res.</translation>
    </message>
    <message>
        <source>Copia de seguridad guardada en %1</source>
        <translation>Còpia de seguretat desada a %1</translation>
    </message>
    <message>
        <source>No se copiaron (enlaces, tuberías, puntos de montaje u otros que no son archivos ni carpetas): %1.</source>
        <translation>No s&apos;han copiat (enllaços, canonades, punts de muntatge o altres elements que no són fitxers ni carpetes): %1.</translation>
    </message>
    <message>
        <source>Comprobando la copia…</source>
        <translation>S&apos;està comprovant la còpia…</translation>
    </message>
    <message>
        <source>Restaurando la copia…</source>
        <translation>S&apos;està restaurant la còpia…</translation>
    </message>
    <message>
        <source>La restauración se canceló; no se ha cambiado nada.</source>
        <translation>S&apos;ha cancel·lat la restauració; no s&apos;ha canviat res.</translation>
    </message>
    <message>
        <source>Copia restaurada desde %1; el estado anterior quedó en %2</source>
        <translation>Còpia restaurada des de %1; l&apos;estat anterior s&apos;ha desat a %2</translation>
    </message>
    <message>
        <source>La carpeta %1 es un enlace o un punto de montaje; por seguridad no se ha eliminado nada.</source>
        <translation>La carpeta %1 és un enllaç o un punt de muntatge; per seguretat, no s&apos;ha eliminat res.</translation>
    </message>
    <message>
        <source>Palabra eliminada: %1 (letra %2)</source>
        <translation>Paraula eliminada: %1 (lletra %2)</translation>
    </message>
    <message>
        <source>Carpeta sin palabra registrada eliminada: %1</source>
        <translation>Carpeta sense paraula registrada eliminada: %1</translation>
    </message>
    <message numerus="yes">
        <source>Letra eliminada: %1 (%n palabras)</source>
        <translation>
            <numerusform>Lletra eliminada: %1 (%n paraula)</numerusform>
            <numerusform>Lletra eliminada: %1 (%n paraules)</numerusform>
        </translation>
    </message>
    <message>
        <source>El directorio %1 es un punto de montaje: lo que contiene es de otro sistema de archivos y no se ha eliminado.</source>
        <translation>El directori %1 és un punt de muntatge: el que conté és d&apos;un altre sistema de fitxers i no s&apos;ha eliminat.</translation>
    </message>
    <message>
        <source>Categoría eliminada: %1</source>
        <translation>Categoria eliminada: %1</translation>
    </message>
</context>
<context>
    <name>Backup</name>
    <message>
        <source>No existe la carpeta de medios %1.</source>
        <translation>No existeix la carpeta de mitjans %1.</translation>
    </message>
    <message>
        <source>No se pudo crear la carpeta %1.</source>
        <translation>No s&apos;ha pogut crear la carpeta %1.</translation>
    </message>
    <message>
        <source>No se pudo copiar la base de datos.</source>
        <translation>No s&apos;ha pogut copiar la base de dades.</translation>
    </message>
    <message>
        <source>No se pudieron copiar los medios.</source>
        <translation>No s&apos;han pogut copiar els mitjans.</translation>
    </message>
    <message>
        <source>La carpeta %1 no contiene una copia de la base de datos (bd).</source>
        <translation>La carpeta %1 no conté cap còpia de la base de dades (bd).</translation>
    </message>
    <message>
        <source>La copia %1 no contiene los medios del idioma %2.</source>
        <translation>La còpia %1 no conté els mitjans de l&apos;idioma %2.</translation>
    </message>
    <message>
        <source>La copia de la base de datos no se puede abrir.</source>
        <translation>La còpia de la base de dades no es pot obrir.</translation>
    </message>
    <message>
        <source>La copia de la base de datos está dañada.</source>
        <translation>La còpia de la base de dades està malmesa.</translation>
    </message>
    <message>
        <source>A la copia de la base de datos le falta la tabla %1.</source>
        <translation>A la còpia de la base de dades li falta la taula %1.</translation>
    </message>
    <message>
        <source>No se pudo guardar el estado actual: %1</source>
        <translation>No s&apos;ha pogut desar l&apos;estat actual: %1</translation>
    </message>
    <message>
        <source>No se pudieron copiar los medios de la copia.</source>
        <translation>No s&apos;han pogut copiar els mitjans de la còpia.</translation>
    </message>
    <message>
        <source>No se pudo restaurar la base de datos; no se ha cambiado nada.</source>
        <translation>No s&apos;ha pogut restaurar la base de dades; no s&apos;ha canviat res.</translation>
    </message>
    <message>
        <source>La base de datos se restauró, pero no los medios. El estado anterior está en %1.</source>
        <translation>S&apos;ha restaurat la base de dades, però no els mitjans. L&apos;estat anterior és a %1.</translation>
    </message>
    <message>
        <source>El programa no puede comprobar el esquema de la copia.</source>
        <translation>El programa no pot comprovar l&apos;esquema de la còpia.</translation>
    </message>
    <message>
        <source>La tabla %1 de la copia no tiene las columnas que este programa escribe.</source>
        <translation>La taula %1 de la còpia no té les columnes que escriu aquest programa.</translation>
    </message>
    <message>
        <source>La copia de la base de datos contiene un objeto que este programa no escribe (%1).</source>
        <translation>La còpia de la base de dades conté un objecte que aquest programa no escriu (%1).</translation>
    </message>
    <message>
        <source>A la copia de la base de datos le falta %1.</source>
        <translation>A la còpia de la base de dades li falta %1.</translation>
    </message>
    <message>
        <source>Se está guardando una palabra; inténtelo de nuevo en un momento.</source>
        <translation>S&apos;està desant una paraula; torneu-ho a provar d&apos;aquí a un moment.</translation>
    </message>
    <message>
        <source>No se pudo abrir la base de datos.</source>
        <translation>No s&apos;ha pogut obrir la base de dades.</translation>
    </message>
    <message>
        <source>No se pudieron copiar los medios (%1).</source>
        <translation>No s&apos;han pogut copiar els mitjans (%1).</translation>
    </message>
    <message>
        <source>No se pudo completar la copia en %1.</source>
        <translation>No s&apos;ha pogut completar la còpia a %1.</translation>
    </message>
    <message>
        <source>No se puede abrir la carpeta %1.</source>
        <translation>No es pot obrir la carpeta %1.</translation>
    </message>
    <message>
        <source>La copia no tiene manifiesto: está incompleta o no la hizo este programa.</source>
        <translation>La còpia no té manifest: és incompleta o no l&apos;ha feta aquest programa.</translation>
    </message>
    <message>
        <source>No se puede leer el manifiesto de la copia.</source>
        <translation>No es pot llegir el manifest de la còpia.</translation>
    </message>
    <message>
        <source>La copia cambió después de revisarla.</source>
        <translation>La còpia ha canviat després de revisar-la.</translation>
    </message>
    <message>
        <source>El manifiesto de la copia está incompleto.</source>
        <translation>El manifest de la còpia és incomplet.</translation>
    </message>
    <message>
        <source>La copia contiene enlaces, tuberías u otras entradas que no son archivos ni carpetas: %1.</source>
        <translation>La còpia conté enllaços, canonades o altres entrades que no són fitxers ni carpetes: %1.</translation>
    </message>
    <message>
        <source>Cancelado.</source>
        <translation>Cancel·lat.</translation>
    </message>
    <message>
        <source>La copia contiene un archivo que no figura en su manifiesto: %1.</source>
        <translation>La còpia conté un fitxer que no figura al seu manifest: %1.</translation>
    </message>
    <message>
        <source>El archivo %1 de la copia falta o no coincide con el manifiesto.</source>
        <translation>El fitxer %1 de la còpia falta o no coincideix amb el manifest.</translation>
    </message>
    <message>
        <source>La copia de la base de datos tiene referencias rotas.</source>
        <translation>La còpia de la base de dades té referències trencades.</translation>
    </message>
    <message>
        <source>La base de datos de la copia no es la que describe su manifiesto.</source>
        <translation>La base de dades de la còpia no és la que descriu el seu manifest.</translation>
    </message>
    <message>
        <source>La copia la hizo una versión más nueva del programa (esquema %1); esta versión solo conoce hasta el %2.</source>
        <translation>La còpia la va fer una versió més nova del programa (esquema %1); aquesta versió només coneix fins a l&apos;esquema %2.</translation>
    </message>
    <message>
        <source>No se pudo conectar con el servidor: %1</source>
        <translation>No s&apos;ha pogut connectar amb el servidor: %1</translation>
    </message>
    <message>
        <source>No se pudo restaurar la copia en el servidor; no se ha cambiado nada. %1</source>
        <translation>No s&apos;ha pogut restaurar la còpia al servidor; no s&apos;ha canviat res. %1</translation>
    </message>
    <message>
        <source>No se pudo leer la base de datos del servidor.</source>
        <translation>No s&apos;ha pogut llegir la base de dades del servidor.</translation>
    </message>
</context>
<context>
    <name>CategoryWidget</name>
    <message>
        <source>Categoría</source>
        <translation>Categoria</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>D&apos;acord</translation>
    </message>
    <message>
        <source>Agregar</source>
        <translation>Afegeix</translation>
    </message>
    <message>
        <source>Editar categoría</source>
        <translation>Edita la categoria</translation>
    </message>
    <message>
        <source>Categoría nueva</source>
        <translation>Categoria nova</translation>
    </message>
    <message>
        <source>Campos vacíos en formulario.</source>
        <translation>Hi ha camps buits al formulari.</translation>
    </message>
    <message>
        <source>Por favor complete todos los ítems del formulario.</source>
        <translation>Completeu tots els camps del formulari.</translation>
    </message>
    <message>
        <source>Error.</source>
        <translation>Error.</translation>
    </message>
    <message>
        <source>La categoría %1 no ha sido creada o actualizada.</source>
        <translation>No s&apos;ha pogut crear ni actualitzar la categoria %1.</translation>
    </message>
    <message>
        <source>Categoría editada.</source>
        <translation>Categoria editada.</translation>
    </message>
    <message>
        <source>La categoría %1 ha sido editada exitosamente.</source>
        <translation>La categoria %1 s&apos;ha editat correctament.</translation>
    </message>
    <message>
        <source>Categoría creada.</source>
        <translation>Categoria creada.</translation>
    </message>
    <message>
        <source>La categoría %1 ha sido creada exitosamente.</source>
        <translation>La categoria %1 s&apos;ha creat correctament.</translation>
    </message>
    <message>
        <source>Categoría cambiada: %1 → %2</source>
        <translation>Categoria canviada: %1 → %2</translation>
    </message>
    <message>
        <source>Categoría agregada: %1</source>
        <translation>Categoria afegida: %1</translation>
    </message>
    <message>
        <source>Idioma: %1</source>
        <translation>Idioma: %1</translation>
    </message>
</context>
<context>
    <name>CategoryWordWidget</name>
    <message>
        <source>Cerrar</source>
        <translation>Tanca</translation>
    </message>
    <message>
        <source>Lista de palabras asociadas a la categoría: %1</source>
        <translation>Llista de paraules associades a la categoria: %1</translation>
    </message>
</context>
<context>
    <name>ChangeLogPage</name>
    <message>
        <source>Fecha</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Maestro</source>
        <translation>Mestre</translation>
    </message>
    <message>
        <source>Cambio</source>
        <translation>Canvi</translation>
    </message>
    <message>
        <source>(sin maestro)</source>
        <translation>(sense mestre)</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Quelvanto enseña a niños y niñas sordos a leer y escribir en español.</source>
        <translation>Quelvanto ensenya a nens i nenes sords a llegir i escriure en castellà.</translation>
    </message>
    <message>
        <source>Muestra esta ayuda y termina.</source>
        <translation>Mostra aquesta ajuda i acaba.</translation>
    </message>
    <message>
        <source>Muestra la versión del programa y termina.</source>
        <translation>Mostra la versió del programa i acaba.</translation>
    </message>
    <message>
        <source>Escriba «%1 --help» para ver las opciones.
</source>
        <translation>Escriviu «%1 --help» per a veure les opcions.
</translation>
    </message>
    <message>
        <source>Argumento desconocido: %1</source>
        <translation>Argument desconegut: %1</translation>
    </message>
    <message>
        <source>Pide dos veces una contraseña nueva para el maestro NOMBRE y termina (si no hay maestros, lo crea).</source>
        <translation>Demana dues vegades una contrasenya nova per al mestre NOM i acaba (si no hi ha mestres, el crea).</translation>
    </message>
    <message>
        <source>NOMBRE</source>
        <translation>NOM</translation>
    </message>
    <message>
        <source>Copia la carpeta de datos CARPETA (con data/bd y media/, o una copia de seguridad) en la base de datos vacía del servidor que nombra quelvanto.conf, con los mismos identificadores, y termina.</source>
        <translation>Copia la carpeta de dades CARPETA (amb data/bd i media/, o una còpia de seguretat) a la base de dades buida del servidor que indica quelvanto.conf, amb els mateixos identificadors, i acaba.</translation>
    </message>
    <message>
        <source>CARPETA</source>
        <translation>CARPETA</translation>
    </message>
</context>
<context>
    <name>ConfigWidget</name>
    <message>
        <source>Letras</source>
        <translation>Lletres</translation>
    </message>
    <message>
        <source>Categorías</source>
        <translation>Categories</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>D&apos;acord</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel·la</translation>
    </message>
    <message>
        <source>Marcar todas</source>
        <translation>Marca-les totes</translation>
    </message>
    <message>
        <source>Desmarcar todas</source>
        <translation>Desmarca-les totes</translation>
    </message>
    <message>
        <source>Mostrar la primera letra de la palabra en mayúscula</source>
        <translation>Mostra la primera lletra de la paraula en majúscula</translation>
    </message>
    <message>
        <source>Mostrar la imagen, el video y la palabra con pausas entre ellos</source>
        <translation>Mostra la imatge, el vídeo i la paraula amb pauses entre ells</translation>
    </message>
    <message>
        <source>Repasar las palabras falladas</source>
        <translation>Repassa les paraules fallades</translation>
    </message>
    <message>
        <source>Orden de presentación de los elementos</source>
        <translation>Ordre de presentació dels elements</translation>
    </message>
    <message>
        <source>Palabra, imagen, video</source>
        <translation>Paraula, imatge, vídeo</translation>
    </message>
    <message>
        <source>Palabra, video, imagen</source>
        <translation>Paraula, vídeo, imatge</translation>
    </message>
    <message>
        <source>Imagen, palabra, video</source>
        <translation>Imatge, paraula, vídeo</translation>
    </message>
    <message>
        <source>Imagen, video, palabra</source>
        <translation>Imatge, vídeo, paraula</translation>
    </message>
    <message>
        <source>Video, palabra, imagen</source>
        <translation>Vídeo, paraula, imatge</translation>
    </message>
    <message>
        <source>Video, imagen, palabra</source>
        <translation>Vídeo, imatge, paraula</translation>
    </message>
    <message>
        <source>Si no marca ninguna letra, se usan todas; si no marca ninguna categoría, se usan todas.</source>
        <translation>Si no marqueu cap lletra, s&apos;utilitzen totes; si no marqueu cap categoria, s&apos;utilitzen totes.</translation>
    </message>
    <message>
        <source>Configuración</source>
        <translation>Configuració</translation>
    </message>
    <message>
        <source>No se puede guardar la configuración</source>
        <translation>No es pot desar la configuració</translation>
    </message>
    <message>
        <source>La configuración no se ha guardado; se mantiene la anterior.</source>
        <translation>No s&apos;ha desat la configuració; es manté l&apos;anterior.</translation>
    </message>
    <message>
        <source>No hay palabras disponibles</source>
        <translation>No hi ha paraules disponibles</translation>
    </message>
    <message>
        <source>La configuración actual de letras y categorías hace que la lista de palabras disponibles esté vacía. Por favor revise su selección.</source>
        <translation>Amb la configuració actual de lletres i categories, la llista de paraules disponibles és buida. Reviseu la selecció.</translation>
    </message>
    <message>
        <source>Letras y categorías</source>
        <translation>Lletres i categories</translation>
    </message>
    <message>
        <source>Apoyos</source>
        <translation>Suports</translation>
    </message>
    <message>
        <source>La ayuda que recibe este alumno en las actividades. Retírela poco a poco a medida que aprende: el progreso muestra qué apoyos sigue necesitando.</source>
        <translation>L&apos;ajuda que rep aquest alumne en les activitats. Retireu-la a poc a poc a mesura que aprèn: el progrés mostra quins suports encara necessita.</translation>
    </message>
    <message>
        <source>Respuestas equivocadas antes de mostrar la palabra:</source>
        <translation>Respostes incorrectes abans de mostrar la paraula:</translation>
    </message>
    <message>
        <source>Ninguna</source>
        <translation>Cap</translation>
    </message>
    <message>
        <source>Flecha hacia la tecla correcta</source>
        <translation>Fletxa cap a la tecla correcta</translation>
    </message>
    <message>
        <source>Forma de la mano de la letra que falta</source>
        <translation>Forma de la mà de la lletra que falta</translation>
    </message>
    <message>
        <source>Video de señas otra vez, lento</source>
        <translation>Vídeo de signes una altra vegada, lent</translation>
    </message>
    <message>
        <source>Primera letra de la palabra (actividad 31)</source>
        <translation>Primera lletra de la paraula (activitat 31)</translation>
    </message>
    <message>
        <source>Ayuda tras la respuesta equivocada n.º %1:</source>
        <translation>Ajuda després de la resposta incorrecta núm. %1:</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Velocidad del video de señas:</source>
        <translation>Velocitat del vídeo de signes:</translation>
    </message>
    <message>
        <source>Velocidad del video de lectura labial:</source>
        <translation>Velocitat del vídeo de lectura labial:</translation>
    </message>
    <message>
        <source>Veces que se ve cada video:</source>
        <translation>Vegades que es veu cada vídeo:</translation>
    </message>
    <message>
        <source>Video de señas en espejo (para alumnos zurdos)</source>
        <translation>Vídeo de signes en mirall (per a alumnes esquerrans)</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>Tiempo de cada mano y de cada imagen Flus:</source>
        <translation>Temps de cada mà i de cada imatge Flus:</translation>
    </message>
    <message>
        <source>Tiempo mínimo que se ve la palabra mostrada:</source>
        <translation>Temps mínim que es veu la paraula mostrada:</translation>
    </message>
    <message>
        <source>Valores de siempre</source>
        <translation>Valors de sempre</translation>
    </message>
    <message>
        <source>Cambios sin guardar</source>
        <translation>Canvis sense desar</translation>
    </message>
    <message>
        <source>La configuración de %1 tiene cambios sin guardar. ¿Desea guardarlos?</source>
        <translation>La configuració de %1 té canvis sense desar. Voleu desar-los?</translation>
    </message>
    <message>
        <source>Configuración guardada: %1</source>
        <translation>Configuració desada: %1</translation>
    </message>
</context>
<context>
    <name>DataLocation</name>
    <message>
        <source>No se pudo crear la carpeta %1.</source>
        <translation>No s&apos;ha pogut crear la carpeta %1.</translation>
    </message>
    <message>
        <source>No existe la carpeta compartida %1. El administrador del equipo la crea una vez, como explica el manual (grupo quelvanto, permisos 2770).</source>
        <translation>No existeix la carpeta compartida %1. L&apos;administrador de l&apos;ordinador la crea una vegada, tal com explica el manual (grup quelvanto, permisos 2770).</translation>
    </message>
    <message>
        <source>La carpeta compartida %1 no es una carpeta (es un enlace u otra cosa).</source>
        <translation>La carpeta compartida %1 no és una carpeta (és un enllaç o una altra cosa).</translation>
    </message>
    <message>
        <source>Cualquier cuenta del equipo puede modificar la carpeta compartida %1, y una podría dañar lo de otra: el programa no la usa. El administrador del equipo la prepara como explica el manual (grupo quelvanto, permisos 2770).</source>
        <translation>Qualsevol compte de l&apos;ordinador pot modificar la carpeta compartida %1, i un compte podria malmetre el que és d&apos;un altre: el programa no la fa servir. L&apos;administrador de l&apos;ordinador la prepara tal com explica el manual (grup quelvanto, permisos 2770).</translation>
    </message>
    <message>
        <source>Esta cuenta no pertenece al grupo de la carpeta compartida %1. El administrador del equipo la añade al grupo quelvanto.</source>
        <translation>Aquest compte no pertany al grup de la carpeta compartida %1. L&apos;administrador de l&apos;ordinador l&apos;ha d&apos;afegir al grup quelvanto.</translation>
    </message>
    <message>
        <source>En la carpeta compartida, %1 es un enlace u otra cosa que no es un archivo ni una carpeta: el programa no la usa.</source>
        <translation>A la carpeta compartida, %1 és un enllaç o una altra cosa que no és un fitxer ni una carpeta: el programa no l&apos;utilitza.</translation>
    </message>
    <message>
        <source>En la carpeta compartida, %1 pertenece a otro grupo: el programa no la usa.</source>
        <translation>A la carpeta compartida, %1 pertany a un altre grup: el programa no l&apos;utilitza.</translation>
    </message>
    <message>
        <source>Cualquier cuenta del equipo puede modificar %1: el programa no lo usa. El administrador del equipo le quita ese permiso (chmod o-w).</source>
        <translation>Qualsevol compte de l&apos;ordinador pot modificar %1: el programa no l&apos;utilitza. L&apos;administrador de l&apos;ordinador li ha de treure aquest permís (chmod o-w).</translation>
    </message>
    <message>
        <source>No se pudo copiar %1 en %2.</source>
        <translation>No s&apos;ha pogut copiar %1 a %2.</translation>
    </message>
</context>
<context>
    <name>Database</name>
    <message>
        <source>La base de datos es de solo lectura: los cambios no se guardarán.</source>
        <translation>La base de dades és només de lectura: els canvis no es desaran.</translation>
    </message>
    <message>
        <source>La base de datos está ocupada por otra copia del programa. Espere un momento e inténtelo de nuevo; no se ha guardado nada.</source>
        <translation>Una altra còpia del programa està fent servir la base de dades. Espereu un moment i torneu-ho a provar; no s&apos;ha desat res.</translation>
    </message>
    <message>
        <source>Otro programa tiene la base de datos bloqueada. Quelvanto espera a que la libere y lo intenta de nuevo.</source>
        <translation>Un altre programa té la base de dades bloquejada. Quelvanto espera que l&apos;alliberi i ho torna a provar.</translation>
    </message>
    <message>
        <source>El disco está lleno: los cambios no se guardarán hasta que se libere espacio.</source>
        <translation>El disc és ple: els canvis no es desaran fins que s&apos;alliberi espai.</translation>
    </message>
    <message>
        <source>La base de datos está en una carpeta de red (NFS o SMB). SQLite no puede protegerla ahí si varios equipos la usan a la vez, y podría dañarse. Para compartir los datos entre varios equipos, la escuela puede usar un servidor PostgreSQL (lo explica el archivo README).</source>
        <translation>La base de dades és en una carpeta de xarxa (NFS o SMB). SQLite no la pot protegir allà si diversos ordinadors la fan servir alhora, i es podria fer malbé. Per compartir les dades entre diversos ordinadors, l&apos;escola pot fer servir un servidor PostgreSQL (ho explica el fitxer README).</translation>
    </message>
    <message>
        <source>La base de datos del servidor es de una versión más nueva de Quelvanto: este programa no guardará cambios en ella. Actualice Quelvanto en este equipo.</source>
        <translation>La base de dades del servidor és d&apos;una versió més nova de Quelvanto: aquest programa no hi desarà canvis. Actualitzeu Quelvanto en aquest ordinador.</translation>
    </message>
</context>
<context>
    <name>HelpDialog</name>
    <message>
        <source>Ayuda de Quelvanto</source>
        <translation>Ajuda de Quelvanto</translation>
    </message>
    <message>
        <source>Cerrar</source>
        <translation>Tanca</translation>
    </message>
    <message>
        <source>Abrir en otro programa</source>
        <translation>Obre en un altre programa</translation>
    </message>
    <message>
        <source>Acerca de Quelvanto</source>
        <translation>Quant a Quelvanto</translation>
    </message>
    <message>
        <source>El manual de Quelvanto no se puede leer:
%1

Pida a quien instaló el programa que lo vuelva a instalar.</source>
        <translation>El manual de Quelvanto no es pot llegir:
%1

Demaneu a qui va instal·lar el programa que el torni a instal·lar.</translation>
    </message>
    <message>
        <source>No se encuentra el manual de Quelvanto (%1).

Pida a quien instaló el programa que lo vuelva a instalar.</source>
        <translation>No es troba el manual de Quelvanto (%1).

Demaneu a qui va instal·lar el programa que el torni a instal·lar.</translation>
    </message>
    <message>
        <source>No hay ningún programa para abrir el manual; puede leerlo aquí mismo.</source>
        <translation>No hi ha cap programa per a obrir el manual; el podeu llegir aquí mateix.</translation>
    </message>
</context>
<context>
    <name>ImportCommand</name>
    <message>
        <source>Se importó %1 en el servicio «%2» en %3 s.</source>
        <translation>S&apos;ha importat %1 al servei «%2» en %3 s.</translation>
    </message>
    <message>
        <source>Filas por tabla:</source>
        <translation>Files per taula:</translation>
    </message>
    <message>
        <source>total</source>
        <translation>total</translation>
    </message>
    <message>
        <source>%1 filas por segundo.</source>
        <translation>%1 files per segon.</translation>
    </message>
    <message>
        <source>Archivos de palabras guardados en el servidor: %1 (%2 bytes).</source>
        <translation>Fitxers de paraules desats al servidor: %1 (%2 bytes).</translation>
    </message>
    <message>
        <source>Archivos iguales a los que instala el programa, que siguen siendo archivos: %1.</source>
        <translation>Fitxers iguals als que instal·la el programa, que continuen sent fitxers: %1.</translation>
    </message>
    <message>
        <source>Archivos que nombran las palabras y no están en la carpeta: %1.</source>
        <translation>Fitxers que esmenten les paraules i que no són a la carpeta: %1.</translation>
    </message>
    <message>
        <source>No se copiaron (enlaces, puntos de montaje u otros que no son archivos): %1.</source>
        <translation>No s&apos;han copiat (enllaços, punts de muntatge o altres elements que no són fitxers): %1.</translation>
    </message>
    <message>
        <source>No hay servidor configurado: quelvanto.conf (por ejemplo /etc/xdg/Quelvanto/quelvanto.conf) necesita [Database] con Driver=QPSQL y Service=NOMBRE.</source>
        <translation>No hi ha cap servidor configurat: quelvanto.conf (per exemple /etc/xdg/Quelvanto/quelvanto.conf) necessita [Database] amb Driver=QPSQL i Service=NOM.</translation>
    </message>
    <message>
        <source>La base de datos del servicio «%1» es de una versión más nueva de Quelvanto; este programa no escribe en ella.</source>
        <translation>La base de dades del servei «%1» és d&apos;una versió més nova de Quelvanto; aquest programa no hi escriu.</translation>
    </message>
    <message>
        <source>No se pudo usar el servidor del servicio «%1»: %2</source>
        <translation>No s&apos;ha pogut fer servir el servidor del servei «%1»: %2</translation>
    </message>
    <message>
        <source>Importando… %1 %</source>
        <translation>S&apos;està important… %1 %</translation>
    </message>
    <message>
        <source>No se importó nada; el servidor no ha cambiado. %1</source>
        <translation>No s&apos;ha importat res; el servidor no ha canviat. %1</translation>
    </message>
    <message>
        <source>Uso: quelvanto --import-to-server CARPETA</source>
        <translation>Ús: quelvanto --import-to-server CARPETA</translation>
    </message>
</context>
<context>
    <name>InputDialog</name>
    <message>
        <source>Quelvanto - Usuarios</source>
        <translation>Quelvanto - Usuaris</translation>
    </message>
    <message>
        <source>Agregar</source>
        <translation>Afegeix</translation>
    </message>
    <message>
        <source>Eliminar</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Ingresar</source>
        <translation>Entra</translation>
    </message>
    <message>
        <source>Usuario seleccionado    </source>
        <translation>Usuari seleccionat    </translation>
    </message>
    <message>
        <source>Usuarios registrados    </source>
        <translation>Usuaris registrats    </translation>
    </message>
    <message>
        <source>Por favor seleccione un usuario.</source>
        <translation>Si us plau, seleccioneu un usuari.</translation>
    </message>
    <message>
        <source>El usuario %1 ya existe en el sistema.</source>
        <translation>L&apos;usuari %1 ja existeix al sistema.</translation>
    </message>
    <message>
        <source>El usuario %1 ha sido agregado al sistema.</source>
        <translation>L&apos;usuari %1 s&apos;ha afegit al sistema.</translation>
    </message>
    <message>
        <source>El usuario %1 no pudo ser agregado al sistema.</source>
        <translation>L&apos;usuari %1 no s&apos;ha pogut afegir al sistema.</translation>
    </message>
    <message>
        <source>El usuario %1 ha sido eliminado del sistema.</source>
        <translation>L&apos;usuari %1 s&apos;ha eliminat del sistema.</translation>
    </message>
    <message>
        <source>Debe seleccionar un usuario para poder cerrar esta ventana.</source>
        <translation>Heu de seleccionar un usuari per poder tancar aquesta finestra.</translation>
    </message>
    <message>
        <source>El nombre de usuario no puede tener más de %1 caracteres.</source>
        <translation>El nom d&apos;usuari no pot tenir més de %1 caràcters.</translation>
    </message>
    <message>
        <source>Eliminar usuario</source>
        <translation>Elimina l&apos;usuari</translation>
    </message>
    <message>
        <source>¿Eliminar al usuario %1 y su configuración?</source>
        <translation>Voleu eliminar l&apos;usuari %1 i la seva configuració?</translation>
    </message>
    <message numerus="yes">
        <source>%1 tiene un registro de progreso con %n actividades.
¿Eliminar también el registro? Si responde No, se conserva y puede verse en Progreso.</source>
        <translation>
            <numerusform>%1 té un registre de progrés amb %n activitat.
Voleu eliminar també el registre? Si responeu No, es conserva i es pot veure a Progrés.</numerusform>
            <numerusform>%1 té un registre de progrés amb %n activitats.
Voleu eliminar també el registre? Si responeu No, es conserva i es pot veure a Progrés.</numerusform>
        </translation>
    </message>
    <message>
        <source>El usuario %1 no pudo ser eliminado del sistema.</source>
        <translation>No s&apos;ha pogut eliminar l&apos;usuari %1 del sistema.</translation>
    </message>
    <message>
        <source>Ingrese todos los datos</source>
        <translation>Introduïu totes les dades</translation>
    </message>
    <message>
        <source>Usuario agregado: %1</source>
        <translation>Usuari afegit: %1</translation>
    </message>
    <message>
        <source>Usuario eliminado con su registro: %1</source>
        <translation>Usuari eliminat amb el seu registre: %1</translation>
    </message>
    <message>
        <source>Usuario eliminado: %1</source>
        <translation>Usuari eliminat: %1</translation>
    </message>
    <message>
        <source>En el servidor de la escuela, solo un maestro puede agregar usuarios.</source>
        <translation>Al servidor de l&apos;escola, només un mestre pot afegir usuaris.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Quelvanto</source>
        <translation>Quelvanto</translation>
    </message>
    <message>
        <source>Cerrar créditos</source>
        <translation>Tanca els crèdits</translation>
    </message>
    <message>
        <source>Base de datos de solo lectura</source>
        <translation>Base de dades només de lectura</translation>
    </message>
    <message>
        <source>No hay palabras disponibles</source>
        <translation>No hi ha paraules disponibles</translation>
    </message>
    <message>
        <source>La configuración actual de letras y categorías hace que la lista de palabras disponibles esté vacía. Por favor revise su selección.</source>
        <translation>Amb la configuració actual de lletres i categories, la llista de paraules disponibles és buida. Reviseu la selecció.</translation>
    </message>
    <message>
        <source>Para salir del programa, escriba el nombre y la contraseña de un maestro.</source>
        <translation>Per sortir del programa, escriviu el nom i la contrasenya d&apos;un mestre.</translation>
    </message>
    <message>
        <source>Disco lleno</source>
        <translation>Disc ple</translation>
    </message>
    <message>
        <source>Reintentar</source>
        <translation>Torna-ho a provar</translation>
    </message>
    <message>
        <source>Salir</source>
        <translation>Surt</translation>
    </message>
    <message>
        <source>Base de datos en la red</source>
        <translation>Base de dades a la xarxa</translation>
    </message>
    <message>
        <source>la base de datos no es de Quelvanto</source>
        <translation>la base de dades no és de Quelvanto</translation>
    </message>
    <message>
        <source>Sin conexión con el servidor</source>
        <translation>Sense connexió amb el servidor</translation>
    </message>
    <message>
        <source>No se puede usar la base de datos del servidor de la escuela (servicio «%1»).

Causa: %2

No se ha guardado nada. Compruebe la red o avise al administrador.</source>
        <translation>No es pot fer servir la base de dades del servidor de l&apos;escola (servei «%1»).

Causa: %2

No s&apos;ha desat res. Comproveu la xarxa o aviseu l&apos;administrador.</translation>
    </message>
</context>
<context>
    <name>MediaWidget</name>
    <message>
        <source>Letra: %1</source>
        <translation>Lletra: %1</translation>
    </message>
    <message>
        <source>Palabra escrita</source>
        <translation>Paraula escrita</translation>
    </message>
    <message>
        <source>Descripción</source>
        <translation>Descripció</translation>
    </message>
    <message>
        <source>Imagen</source>
        <translation>Imatge</translation>
    </message>
    <message>
        <source>Seña</source>
        <translation>Signe</translation>
    </message>
    <message>
        <source>Modulación</source>
        <translation>Vocalització</translation>
    </message>
    <message>
        <source>Cambiar</source>
        <translation>Canvia</translation>
    </message>
    <message>
        <source>Elegir</source>
        <translation>Tria</translation>
    </message>
    <message>
        <source>Actualizar</source>
        <translation>Actualitza</translation>
    </message>
    <message>
        <source>Agregar</source>
        <translation>Afegeix</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel·la</translation>
    </message>
    <message>
        <source>Editar palabra</source>
        <translation>Edita la paraula</translation>
    </message>
    <message>
        <source>Palabra nueva</source>
        <translation>Paraula nova</translation>
    </message>
    <message>
        <source>La descripción «%1» no puede usarse como nombre de la carpeta de la palabra: no debe estar en blanco, empezar con un punto, tener más de %2 caracteres ni contener «/», «\» o «..».</source>
        <translation>La descripció «%1» no es pot fer servir com a nom de la carpeta de la paraula: no pot ser buida, començar amb un punt, tenir més de %2 caràcters ni contenir «/», «\» o «..».</translation>
    </message>
    <message>
        <source>Sin vista previa</source>
        <translation>Sense previsualització</translation>
    </message>
    <message>
        <source>Elegir archivo</source>
        <translation>Trieu un fitxer</translation>
    </message>
    <message>
        <source>Archivos de imagen (*.png *.jpg *.jpeg)</source>
        <translation>Fitxers d&apos;imatge (*.png *.jpg *.jpeg)</translation>
    </message>
    <message>
        <source>Video (*.mpg *.avi *.mov *.mp4 *.webm)</source>
        <translation>Vídeo (*.mpg *.avi *.mov *.mp4 *.webm)</translation>
    </message>
    <message>
        <source>Campos vacíos en formulario.</source>
        <translation>Hi ha camps buits al formulari.</translation>
    </message>
    <message>
        <source>Por favor complete todos los ítems del formulario.</source>
        <translation>Completeu tots els camps del formulari.</translation>
    </message>
    <message>
        <source>La letra de la palabra no tiene una carpeta válida.</source>
        <translation>La lletra de la paraula no té una carpeta vàlida.</translation>
    </message>
    <message>
        <source>Descripción no válida.</source>
        <translation>La descripció no és vàlida.</translation>
    </message>
    <message>
        <source>Archivo no válido.</source>
        <translation>El fitxer no és vàlid.</translation>
    </message>
    <message>
        <source>El archivo %1 no existe o no puede leerse.</source>
        <translation>El fitxer %1 no existeix o no es pot llegir.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>No existe la carpeta de la letra %1.</source>
        <translation>No existeix la carpeta de la lletra %1.</translation>
    </message>
    <message>
        <source>La carpeta %1 no es una carpeta de palabra.</source>
        <translation>La carpeta %1 no és una carpeta de paraula.</translation>
    </message>
    <message>
        <source>Ya existe una palabra con la descripción %1 en la letra %2; no se ha cambiado nada.</source>
        <translation>Ja hi ha una paraula amb la descripció %1 a la lletra %2; no s&apos;ha canviat res.</translation>
    </message>
    <message>
        <source>No se pudo crear la carpeta %1.</source>
        <translation>No s&apos;ha pogut crear la carpeta %1.</translation>
    </message>
    <message>
        <source>No se pudo copiar el archivo %1.</source>
        <translation>No s&apos;ha pogut copiar el fitxer %1.</translation>
    </message>
    <message>
        <source>Se presentó un error con la palabra %1.</source>
        <translation>S&apos;ha produït un error amb la paraula %1.</translation>
    </message>
    <message>
        <source>Palabra editada.</source>
        <translation>Paraula editada.</translation>
    </message>
    <message>
        <source>La palabra %1 ha sido editada exitosamente.</source>
        <translation>La paraula %1 s&apos;ha editat correctament.</translation>
    </message>
    <message>
        <source>Palabra creada.</source>
        <translation>Paraula creada.</translation>
    </message>
    <message>
        <source>La palabra %1 ha sido creada exitosamente.</source>
        <translation>La paraula %1 s&apos;ha creat correctament.</translation>
    </message>
    <message>
        <source>Palabra editada: %1 (letra %2)</source>
        <translation>Paraula editada: %1 (lletra %2)</translation>
    </message>
    <message>
        <source>Palabra agregada: %1 (letra %2)</source>
        <translation>Paraula afegida: %1 (lletra %2)</translation>
    </message>
    <message>
        <source>La carpeta %1 es un enlace o un punto de montaje; por seguridad no se ha cambiado nada.</source>
        <translation>La carpeta %1 és un enllaç o un punt de muntatge; per seguretat, no s&apos;ha canviat res.</translation>
    </message>
    <message>
        <source>El nombre %1 es demasiado largo para el sistema de archivos; no se ha cambiado nada.</source>
        <translation>El nom %1 és massa llarg per al sistema de fitxers; no s&apos;ha canviat res.</translation>
    </message>
    <message>
        <source>Se está haciendo una copia de seguridad. Espere un momento e inténtelo de nuevo; no se ha cambiado nada.</source>
        <translation>S&apos;està fent una còpia de seguretat. Espereu un moment i torneu-ho a provar; no s&apos;ha canviat res.</translation>
    </message>
    <message>
        <source>Otro equipo cambió o eliminó la palabra %1 mientras usted la editaba; no se ha cambiado nada. Ábrala de nuevo para ver cómo quedó.</source>
        <translation>Un altre ordinador ha canviat o eliminat la paraula %1 mentre l&apos;editàveu; no s&apos;ha canviat res. Torneu-la a obrir per veure com ha quedat.</translation>
    </message>
</context>
<context>
    <name>ProgressReport</name>
    <message>
        <source>Alumno</source>
        <translation>Alumne</translation>
    </message>
    <message>
        <source>Palabra</source>
        <translation>Paraula</translation>
    </message>
    <message>
        <source>Letra</source>
        <translation>Lletra</translation>
    </message>
    <message>
        <source>Intentos</source>
        <translation>Intents</translation>
    </message>
    <message>
        <source>Bien a la primera</source>
        <translation>Bé a la primera</translation>
    </message>
    <message>
        <source>Reveladas</source>
        <translation>Revelades</translation>
    </message>
    <message>
        <source>Vista en presentaciones</source>
        <translation>Vista en presentacions</translation>
    </message>
    <message>
        <source>Última vez</source>
        <translation>Última vegada</translation>
    </message>
    <message>
        <source>Video de señas</source>
        <translation>Vídeo de signes</translation>
    </message>
    <message>
        <source>Video de lectura labial</source>
        <translation>Vídeo de lectura labial</translation>
    </message>
    <message>
        <source>Deletreo con las manos</source>
        <translation>Lletrejat amb les mans</translation>
    </message>
    <message>
        <source>Imágenes Flus</source>
        <translation>Imatges Flus</translation>
    </message>
    <message>
        <source>Progreso de %1</source>
        <translation>Progrés de %1</translation>
    </message>
    <message>
        <source>Informe del %1</source>
        <translation>Informe del %1</translation>
    </message>
    <message>
        <source>Todavía no hay actividades registradas.</source>
        <translation>Encara no hi ha activitats registrades.</translation>
    </message>
    <message>
        <source>Por letra</source>
        <translation>Per lletra</translation>
    </message>
    <message>
        <source>Palabras</source>
        <translation>Paraules</translation>
    </message>
    <message>
        <source>Apoyos</source>
        <translation>Suports</translation>
    </message>
    <message>
        <source>Apoyo</source>
        <translation>Suport</translation>
    </message>
    <message>
        <source>Mostrado</source>
        <translation>Mostrat</translation>
    </message>
    <message>
        <source>Con ayuda</source>
        <translation>Amb ajuda</translation>
    </message>
    <message>
        <source>Por día</source>
        <translation>Per dia</translation>
    </message>
    <message>
        <source>Día</source>
        <translation>Dia</translation>
    </message>
    <message>
        <source>Sin respuesta</source>
        <translation>Sense resposta</translation>
    </message>
    <message>
        <source>Pistas</source>
        <translation>Pistes</translation>
    </message>
    <message>
        <source>Flecha</source>
        <translation>Fletxa</translation>
    </message>
    <message>
        <source>Forma de la mano</source>
        <translation>Forma de la mà</translation>
    </message>
    <message>
        <source>Video de señas lento</source>
        <translation>Vídeo de signes lent</translation>
    </message>
    <message>
        <source>Primera letra</source>
        <translation>Primera lletra</translation>
    </message>
    <message>
        <source>Ninguna</source>
        <translation>Cap</translation>
    </message>
    <message>
        <source>Pista: %1</source>
        <translation>Pista: %1</translation>
    </message>
    <message>
        <source>Video de señas más lento</source>
        <translation>Vídeo de signes més lent</translation>
    </message>
    <message>
        <source>Video de lectura labial más lento</source>
        <translation>Vídeo de lectura labial més lent</translation>
    </message>
    <message>
        <source>Revelada al final</source>
        <translation>Revelada al final</translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
    <message>
        <source>Progreso</source>
        <translation>Progrés</translation>
    </message>
    <message>
        <source>Alumno eliminado (n.º %1)</source>
        <translation>Alumne eliminat (núm. %1)</translation>
    </message>
    <message>
        <source>Letra</source>
        <translation>Lletra</translation>
    </message>
    <message>
        <source>Palabras</source>
        <translation>Paraules</translation>
    </message>
    <message>
        <source>Intentos</source>
        <translation>Intents</translation>
    </message>
    <message>
        <source>% bien a la primera</source>
        <translation>% bé a la primera</translation>
    </message>
    <message>
        <source>Reveladas</source>
        <translation>Revelades</translation>
    </message>
    <message>
        <source>Apoyo</source>
        <translation>Suport</translation>
    </message>
    <message>
        <source>Mostrado en preguntas</source>
        <translation>Mostrat en preguntes</translation>
    </message>
    <message>
        <source>% con ayuda</source>
        <translation>% amb ajuda</translation>
    </message>
    <message>
        <source>Letras</source>
        <translation>Lletres</translation>
    </message>
    <message>
        <source>Evolución</source>
        <translation>Evolució</translation>
    </message>
    <message>
        <source>Apoyos</source>
        <translation>Suports</translation>
    </message>
    <message>
        <source>Exportar CSV...</source>
        <translation>Exporta en CSV...</translation>
    </message>
    <message>
        <source>Informe PDF...</source>
        <translation>Informe PDF...</translation>
    </message>
    <message>
        <source>Cerrar</source>
        <translation>Tanca</translation>
    </message>
    <message>
        <source>Alumno:</source>
        <translation>Alumne:</translation>
    </message>
    <message>
        <source>No hay alumnos.</source>
        <translation>No hi ha alumnes.</translation>
    </message>
    <message>
        <source>Esta base de datos no guarda el progreso de los alumnos.</source>
        <translation>Aquesta base de dades no desa el progrés dels alumnes.</translation>
    </message>
    <message>
        <source>Este alumno todavía no tiene actividades registradas.</source>
        <translation>Aquest alumne encara no té activitats registrades.</translation>
    </message>
    <message numerus="yes">
        <source>%n palabras practicadas</source>
        <translation>
            <numerusform>%n paraula practicada</numerusform>
            <numerusform>%n paraules practicades</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n preguntas</source>
        <translation>
            <numerusform>%n pregunta</numerusform>
            <numerusform>%n preguntes</numerusform>
        </translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Progreso de %1</source>
        <translation>Progrés de %1</translation>
    </message>
    <message>
        <source>progreso-%1.csv</source>
        <translation>progres-%1.csv</translation>
    </message>
    <message>
        <source>Exportar CSV</source>
        <translation>Exporta en CSV</translation>
    </message>
    <message>
        <source>Hojas de cálculo (*.csv)</source>
        <translation>Fulls de càlcul (*.csv)</translation>
    </message>
    <message>
        <source>No se pudo guardar el archivo %1.</source>
        <translation>No s&apos;ha pogut desar el fitxer %1.</translation>
    </message>
    <message>
        <source>progreso-%1.pdf</source>
        <translation>progres-%1.pdf</translation>
    </message>
    <message>
        <source>Informe PDF</source>
        <translation>Informe PDF</translation>
    </message>
    <message>
        <source>Documentos PDF (*.pdf)</source>
        <translation>Documents PDF (*.pdf)</translation>
    </message>
    <message>
        <source>% revelada al final</source>
        <translation>% revelada al final</translation>
    </message>
    <message>
        <source>%1, %2, %3 % bien a la primera y sin ayuda, %4.</source>
        <translation>%1, %2, %3 % bé a la primera i sense ajuda, %4.</translation>
    </message>
    <message numerus="yes">
        <source>%n dejadas sin respuesta</source>
        <translation>
            <numerusform>%n deixada sense resposta</numerusform>
            <numerusform>%n deixades sense resposta</numerusform>
        </translation>
    </message>
    <message>
        <source>Bien a la primera, sin ayuda, por día (%)</source>
        <translation>Bé a la primera, sense ajuda, per dia (%)</translation>
    </message>
</context>
<context>
    <name>ProgressWordsModel</name>
    <message>
        <source>Palabra</source>
        <translation>Paraula</translation>
    </message>
    <message>
        <source>Letra</source>
        <translation>Lletra</translation>
    </message>
    <message>
        <source>Intentos</source>
        <translation>Intents</translation>
    </message>
    <message>
        <source>Bien a la primera</source>
        <translation>Bé a la primera</translation>
    </message>
    <message>
        <source>Reveladas</source>
        <translation>Revelades</translation>
    </message>
    <message>
        <source>Vista en presentaciones</source>
        <translation>Vista en presentacions</translation>
    </message>
    <message>
        <source>Última vez</source>
        <translation>Última vegada</translation>
    </message>
    <message>
        <source>Con ayuda</source>
        <translation>Amb ajuda</translation>
    </message>
    <message>
        <source>Sin respuesta</source>
        <translation>Sense resposta</translation>
    </message>
    <message>
        <source>Pistas</source>
        <translation>Pistes</translation>
    </message>
</context>
<context>
    <name>Prompts</name>
    <message>
        <source>&amp;Sí</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>ServerTransfer</name>
    <message>
        <source> (no se puede abrir)</source>
        <translation> (no es pot obrir)</translation>
    </message>
    <message>
        <source>No se puede abrir la carpeta %1: no existe, no es una carpeta o es un enlace.</source>
        <translation>No es pot obrir la carpeta %1: no existeix, no és una carpeta o és un enllaç.</translation>
    </message>
    <message>
        <source>La carpeta %1 no es una carpeta de datos de Quelvanto (con data/bd y media/) ni una copia de seguridad suya.</source>
        <translation>La carpeta %1 no és una carpeta de dades de Quelvanto (amb data/bd i media/) ni una còpia de seguretat d&apos;una carpeta de dades.</translation>
    </message>
    <message>
        <source>En la carpeta %1, media no es una carpeta (falta, o es un enlace o un punto de montaje).</source>
        <translation>A la carpeta %1, media no és una carpeta (falta, o és un enllaç o un punt de muntatge).</translation>
    </message>
    <message>
        <source>No se pudo crear una carpeta temporal.</source>
        <translation>No s&apos;ha pogut crear una carpeta temporal.</translation>
    </message>
    <message>
        <source>%1 no es una base de datos que este programa pueda leer.</source>
        <translation>%1 no és una base de dades que aquest programa pugui llegir.</translation>
    </message>
    <message>
        <source>A la base de datos %1 le faltan tablas de Quelvanto.</source>
        <translation>A la base de dades %1 li falten taules de Quelvanto.</translation>
    </message>
    <message>
        <source>La base de datos %1 es de una versión más nueva de Quelvanto (esquema %2); este programa solo conoce hasta el %3.</source>
        <translation>La base de dades %1 és d&apos;una versió més nova de Quelvanto (esquema %2); aquest programa només coneix fins a l&apos;esquema %3.</translation>
    </message>
    <message>
        <source>La copia %1 no sirve: %2</source>
        <translation>La còpia %1 no serveix: %2</translation>
    </message>
    <message>
        <source>La base de datos %1 no se pudo llevar al esquema de esta versión.</source>
        <translation>La base de dades %1 no s&apos;ha pogut portar a l&apos;esquema d&apos;aquesta versió.</translation>
    </message>
    <message>
        <source>No se pudieron reactivar los disparadores de la tabla %1: %2</source>
        <translation>No s&apos;han pogut reactivar els disparadors de la taula %1: %2</translation>
    </message>
    <message>
        <source>El servidor no dejó bloquear sus tablas: %1</source>
        <translation>El servidor no ha deixat bloquejar les seves taules: %1</translation>
    </message>
    <message>
        <source>La base de datos del servidor no está vacía (la tabla %1 tiene filas): la importación solo se hace en una base de datos vacía.</source>
        <translation>La base de dades del servidor no és buida (la taula %1 té files): la importació només es fa en una base de dades buida.</translation>
    </message>
    <message>
        <source>No se pudo vaciar la tabla %1 del servidor: %2</source>
        <translation>No s&apos;ha pogut buidar la taula %1 del servidor: %2</translation>
    </message>
    <message>
        <source>No se pudo leer la tabla %1 de la base de datos de origen: %2</source>
        <translation>No s&apos;ha pogut llegir la taula %1 de la base de dades d&apos;origen: %2</translation>
    </message>
    <message>
        <source>El servidor no aceptó filas de la tabla %1: %2</source>
        <translation>El servidor no ha acceptat files de la taula %1: %2</translation>
    </message>
    <message>
        <source>La tabla %1 tiene en la columna %2 un valor que no es un número (%3).</source>
        <translation>La taula %1 té a la columna %2 un valor que no és numèric (%3).</translation>
    </message>
    <message>
        <source>El servidor no aceptó los archivos de las palabras: %1</source>
        <translation>El servidor no ha acceptat els fitxers de les paraules: %1</translation>
    </message>
    <message>
        <source>No se pudieron leer las palabras de la base de datos de origen.</source>
        <translation>No s&apos;han pogut llegir les paraules de la base de dades d&apos;origen.</translation>
    </message>
    <message>
        <source> (no se puede leer o pasa de 256 MB)</source>
        <translation> (no es pot llegir o passa de 256 MB)</translation>
    </message>
    <message>
        <source>El número de filas de la tabla %1 no coincide: %2 en el servidor y %3 en el origen.</source>
        <translation>El nombre de files de la taula %1 no coincideix: %2 al servidor i %3 a l&apos;origen.</translation>
    </message>
    <message>
        <source>Los identificadores de la tabla %1 no son los del origen.</source>
        <translation>Els identificadors de la taula %1 no són els de l&apos;origen.</translation>
    </message>
    <message>
        <source>Los archivos guardados en el servidor no coinciden con los del origen.</source>
        <translation>Els fitxers desats al servidor no coincideixen amb els de l&apos;origen.</translation>
    </message>
    <message>
        <source>No se pudo ajustar la numeración de la tabla %1: %2</source>
        <translation>No s&apos;ha pogut ajustar la numeració de la taula %1: %2</translation>
    </message>
    <message>
        <source>La base de datos del servidor no tiene el esquema de esta versión del programa (%1).</source>
        <translation>La base de dades del servidor no té l&apos;esquema d&apos;aquesta versió del programa (%1).</translation>
    </message>
    <message>
        <source>No se pudo leer la tabla %1 de la base de datos de origen.</source>
        <translation>No s&apos;ha pogut llegir la taula %1 de la base de dades d&apos;origen.</translation>
    </message>
    <message>
        <source>El servidor no empezó la transacción: %1</source>
        <translation>El servidor no ha començat la transacció: %1</translation>
    </message>
    <message>
        <source>Al servidor le falta la tabla %1.</source>
        <translation>Al servidor li falta la taula %1.</translation>
    </message>
    <message>
        <source>El servidor no guardó la importación: %1</source>
        <translation>El servidor no ha desat la importació: %1</translation>
    </message>
    <message>
        <source>No se pudo crear la base de datos de la copia.</source>
        <translation>No s&apos;ha pogut crear la base de dades de la còpia.</translation>
    </message>
    <message>
        <source>No se pudo leer la tabla %1 del servidor.</source>
        <translation>No s&apos;ha pogut llegir la taula %1 del servidor.</translation>
    </message>
    <message>
        <source>No se pudo escribir la base de datos de la copia.</source>
        <translation>No s&apos;ha pogut escriure la base de dades de la còpia.</translation>
    </message>
    <message>
        <source>No se pudo escribir la tabla %1 en la copia: %2</source>
        <translation>No s&apos;ha pogut escriure la taula %1 a la còpia: %2</translation>
    </message>
    <message>
        <source>El número de filas de la tabla %1 no coincide: %2 en la copia y %3 en el servidor.</source>
        <translation>El nombre de files de la taula %1 no coincideix: %2 a la còpia i %3 al servidor.</translation>
    </message>
    <message>
        <source>No se pudieron leer los archivos de las palabras del servidor.</source>
        <translation>No s&apos;han pogut llegir els fitxers de les paraules del servidor.</translation>
    </message>
    <message>
        <source>No se pudo leer del servidor el archivo %1.</source>
        <translation>No s&apos;ha pogut llegir del servidor el fitxer %1.</translation>
    </message>
    <message>
        <source>El archivo %1 del servidor no coincide con su SHA-256.</source>
        <translation>El fitxer %1 del servidor no coincideix amb el seu SHA-256.</translation>
    </message>
    <message>
        <source>No se pudo escribir el archivo %1 en la copia.</source>
        <translation>No s&apos;ha pogut escriure el fitxer %1 a la còpia.</translation>
    </message>
</context>
<context>
    <name>StageView</name>
    <message>
        <source>Escribe una letra</source>
        <translation>Escriu una lletra</translation>
    </message>
    <message>
        <source>Sin conexión con el servidor</source>
        <translation>Sense connexió amb el servidor</translation>
    </message>
</context>
<context>
    <name>Teacher</name>
    <message>
        <source>Maestro agregado: %1</source>
        <translation>Mestre afegit: %1</translation>
    </message>
    <message>
        <source>Primer maestro creado: %1</source>
        <translation>Primer mestre creat: %1</translation>
    </message>
    <message>
        <source>Maestro eliminado: %1</source>
        <translation>Mestre eliminat: %1</translation>
    </message>
</context>
<context>
    <name>TeacherPrompt</name>
    <message>
        <source>Nombre del maestro:</source>
        <translation>Nom del mestre:</translation>
    </message>
    <message>
        <source>Contraseña actual:</source>
        <translation>Contrasenya actual:</translation>
    </message>
    <message>
        <source>Contraseña:</source>
        <translation>Contrasenya:</translation>
    </message>
    <message>
        <source>Contraseña nueva:</source>
        <translation>Contrasenya nova:</translation>
    </message>
    <message>
        <source>Repita la contraseña:</source>
        <translation>Repetiu la contrasenya:</translation>
    </message>
    <message>
        <source>Entrar</source>
        <translation>Entra</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>D&apos;acord</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel·la</translation>
    </message>
    <message>
        <source>Herramientas del maestro</source>
        <translation>Eines del mestre</translation>
    </message>
    <message>
        <source>Esta parte del programa es para los maestros. Escriba su nombre y su contraseña.</source>
        <translation>Aquesta part del programa és per als mestres. Escriviu el vostre nom i la vostra contrasenya.</translation>
    </message>
    <message>
        <source>Primer maestro</source>
        <translation>Primer mestre</translation>
    </message>
    <message>
        <source>Todavía no hay ningún maestro. Cree ahora la cuenta del primer maestro: un nombre y una contraseña de al menos %1 caracteres, escrita dos veces. Con ella se abren el Administrador, la Configuración y el borrado de usuarios.</source>
        <translation>Encara no hi ha cap mestre. Creeu ara el compte del primer mestre: un nom i una contrasenya d&apos;almenys %1 caràcters, escrita dues vegades. Amb aquest compte s&apos;obren l&apos;Administrador, la Configuració i l&apos;eliminació d&apos;usuaris.</translation>
    </message>
    <message>
        <source>Agregar maestro</source>
        <translation>Afegeix un mestre</translation>
    </message>
    <message>
        <source>El nombre del nuevo maestro y una contraseña de al menos %1 caracteres, escrita dos veces.</source>
        <translation>El nom del mestre nou i una contrasenya d&apos;almenys %1 caràcters, escrita dues vegades.</translation>
    </message>
    <message>
        <source>Cambiar mi contraseña</source>
        <translation>Canvia la meva contrasenya</translation>
    </message>
    <message>
        <source>Su contraseña actual y la nueva, de al menos %1 caracteres, escrita dos veces.</source>
        <translation>La vostra contrasenya actual i la nova, d&apos;almenys %1 caràcters, escrita dues vegades.</translation>
    </message>
    <message numerus="yes">
        <source>Nombre o contraseña incorrectos. Espere %n segundos antes de volver a intentarlo.</source>
        <translation>
            <numerusform>Nom o contrasenya incorrectes. Espereu %n segon abans de tornar-ho a provar.</numerusform>
            <numerusform>Nom o contrasenya incorrectes. Espereu %n segons abans de tornar-ho a provar.</numerusform>
        </translation>
    </message>
    <message>
        <source>Nombre o contraseña incorrectos. Puede intentarlo de nuevo.</source>
        <translation>Nom o contrasenya incorrectes. Podeu tornar-ho a provar.</translation>
    </message>
    <message>
        <source>Escriba el nombre del maestro.</source>
        <translation>Escriviu el nom del mestre.</translation>
    </message>
    <message>
        <source>Las dos contraseñas no son iguales. Escríbala de nuevo dos veces.</source>
        <translation>Les dues contrasenyes no són iguals. Torneu-la a escriure dues vegades.</translation>
    </message>
    <message>
        <source>La contraseña debe tener al menos %1 caracteres.</source>
        <translation>La contrasenya ha de tenir almenys %1 caràcters.</translation>
    </message>
    <message>
        <source>Ya existe un maestro. Cancele y pida su nombre y contraseña.</source>
        <translation>Ja hi ha un mestre. Cancel·leu i demaneu-li el nom i la contrasenya.</translation>
    </message>
    <message>
        <source>No se pudo crear el maestro.</source>
        <translation>No s&apos;ha pogut crear el mestre.</translation>
    </message>
    <message>
        <source>Ya existe un maestro llamado %1.</source>
        <translation>Ja hi ha un mestre que es diu %1.</translation>
    </message>
    <message>
        <source>No se pudo agregar el maestro.</source>
        <translation>No s&apos;ha pogut afegir el mestre.</translation>
    </message>
    <message>
        <source>La contraseña actual no es correcta.</source>
        <translation>La contrasenya actual no és correcta.</translation>
    </message>
    <message>
        <source>Contraseña cambiada por %1</source>
        <translation>Contrasenya canviada per %1</translation>
    </message>
    <message>
        <source>No se pudo cambiar la contraseña.</source>
        <translation>No s&apos;ha pogut canviar la contrasenya.</translation>
    </message>
</context>
<context>
    <name>TeacherReset</name>
    <message>
        <source>Uso: quelvanto --reset-teacher NOMBRE</source>
        <translation>Ús: quelvanto --reset-teacher NOM</translation>
    </message>
    <message>
        <source>No se puede abrir la base de datos %1.</source>
        <translation>No es pot obrir la base de dades %1.</translation>
    </message>
    <message>
        <source>No se puede escribir en la base de datos %1: hace falta permiso de escritura en la carpeta de datos.</source>
        <translation>No es pot escriure a la base de dades %1: cal permís d&apos;escriptura a la carpeta de dades.</translation>
    </message>
    <message>
        <source>No hay ningún maestro llamado %1. Maestros: %2.</source>
        <translation>No hi ha cap mestre que es digui %1. Mestres: %2.</translation>
    </message>
    <message>
        <source>Contraseña nueva para %1: </source>
        <translation>Contrasenya nova per a %1: </translation>
    </message>
    <message>
        <source>Repita la contraseña: </source>
        <translation>Repetiu la contrasenya: </translation>
    </message>
    <message>
        <source>Las dos contraseñas no son iguales; no se ha cambiado nada.</source>
        <translation>Les dues contrasenyes no són iguals; no s&apos;ha canviat res.</translation>
    </message>
    <message>
        <source>La contraseña debe tener al menos %1 caracteres; no se ha cambiado nada.</source>
        <translation>La contrasenya ha de tenir almenys %1 caràcters; no s&apos;ha canviat res.</translation>
    </message>
    <message>
        <source>terminal (%1)</source>
        <translation>terminal (%1)</translation>
    </message>
    <message>
        <source>Contraseña restablecida desde la terminal: %1</source>
        <translation>Contrasenya restablerta des del terminal: %1</translation>
    </message>
    <message>
        <source>No se pudo guardar la contraseña.</source>
        <translation>No s&apos;ha pogut desar la contrasenya.</translation>
    </message>
    <message>
        <source>Se creó el maestro %1.</source>
        <translation>S&apos;ha creat el mestre %1.</translation>
    </message>
    <message>
        <source>Se cambió la contraseña de %1.</source>
        <translation>S&apos;ha canviat la contrasenya de %1.</translation>
    </message>
    <message>
        <source>Los maestros de esta escuela son usuarios del servidor PostgreSQL (servicio %1): su contraseña la cambia el encargado de informática en el servidor, por ejemplo con «ALTER ROLE ... PASSWORD». No se ha cambiado nada.</source>
        <translation>Els mestres d&apos;aquesta escola són usuaris del servidor PostgreSQL (servei %1): la contrasenya la canvia el responsable d&apos;informàtica al servidor, per exemple amb «ALTER ROLE ... PASSWORD». No s&apos;ha canviat res.</translation>
    </message>
</context>
<context>
    <name>TeachersPage</name>
    <message>
        <source>Agregar maestro</source>
        <translation>Afegeix un mestre</translation>
    </message>
    <message>
        <source>Cambiar mi contraseña</source>
        <translation>Canvia la meva contrasenya</translation>
    </message>
    <message>
        <source>Eliminar maestro</source>
        <translation>Elimina el mestre</translation>
    </message>
    <message>
        <source>Sesión abierta por: %1</source>
        <translation>Sessió oberta per: %1</translation>
    </message>
    <message>
        <source>Su contraseña ha sido cambiada.</source>
        <translation>S&apos;ha canviat la vostra contrasenya.</translation>
    </message>
    <message>
        <source>¿Eliminar la cuenta del maestro %1?</source>
        <translation>Voleu eliminar el compte del mestre %1?</translation>
    </message>
    <message>
        <source>%1 es el único maestro y no puede eliminarse.</source>
        <translation>%1 és l&apos;únic mestre i no es pot eliminar.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>El maestro %1 no pudo ser eliminado.</source>
        <translation>No s&apos;ha pogut eliminar el mestre %1.</translation>
    </message>
    <message>
        <source>Los maestros son usuarios del servidor de la escuela: los crea, los elimina y les cambia la contraseña el encargado de informática. Estos son los maestros que el servidor conoce:</source>
        <translation>Els mestres són usuaris del servidor de l&apos;escola: els crea, els elimina i els canvia la contrasenya el responsable d&apos;informàtica. Aquests són els mestres que coneix el servidor:</translation>
    </message>
</context>
</TS>
